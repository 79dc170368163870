#include "data/LevelFile.h"

#include <cctype>
#include <climits>
#include <cstdint>

#include "platform/base/Log.h"
#include "platform/data/PlistReader.h"

using platform::Value;
using platform::ValueMap;

namespace {

// The number read from `text`, logged when it had to be cut to fit.
int readLogged(const std::string& text, const char* key) {
    int value = 0;
    if (!LevelFile::parseNumber(text, value)) {
        platform::logError("Level file: \"%s\" holds %.40s, beyond what a number can be; read as %d",
                           key ? key : "a list", text.c_str(), value);
    }
    return value;
}

}  // namespace

LevelFile LevelFile::read(const std::string& file) {
    return LevelFile(platform::PlistReader::readDictionary(file));
}

int LevelFile::levelCount() const {
    const int count = number(m_root, "MaxLevel");
    return count < 0 ? 0 : count;
}

const ValueMap* LevelFile::level(int number) const {
    if (number < 0) return nullptr;
    auto found = m_root.find("level" + std::to_string(number));
    if (found == m_root.end() || found->second.getType() != Value::Type::Dict) return nullptr;
    return &found->second.asValueMap();
}

int LevelFile::number(const ValueMap& dict, const char* key) {
    auto found = dict.find(key);
    return found == dict.end() ? 0 : readLogged(found->second.asString(), key);
}

std::vector<int> LevelFile::numbers(const ValueMap& dict, const char* key) {
    auto found = dict.find(key);
    return found == dict.end() ? std::vector<int>() : numberList(found->second.asString());
}

std::vector<int> LevelFile::numberList(const std::string& text) {
    std::vector<int> values;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) values.push_back(readLogged(text.substr(start, comma - start), nullptr));
        start = comma + 1;
    }
    return values;
}

std::vector<std::string> LevelFile::strings(const ValueMap& dict, const char* key) {
    std::vector<std::string> found;
    auto entry = dict.find(key);
    if (entry == dict.end() || entry->second.getType() != Value::Type::Array) return found;
    for (const Value& item : entry->second.asValueVector()) found.push_back(item.asString());
    return found;
}

bool LevelFile::parseNumber(const std::string& text, int& value) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Kept within a little past the int range, so long runs of digits cannot overflow.
    int64_t magnitude = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > int64_t(INT_MAX) + 1) magnitude = int64_t(INT_MAX) + 2;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) {
        value = signedValue > 0 ? INT_MAX : INT_MIN;
        return false;
    }
    value = static_cast<int>(signedValue);
    return true;
}
