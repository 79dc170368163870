/*
 * Turns property-list XML into a tree of Value objects. pugixml first parses the text, the <plist>
 * root is checked, and a recursive reader converts the first element inside it, choosing the
 * conversion by element name. The first failure ends the recursion: its message goes into one
 * string shared with the reader and false is handed up through the levels, so a partly built tree
 * never reaches the caller. The file-based entry adds the path lookup, the logging and the demand
 * for a dictionary at the root.
 */
#include "platform/data/PlistReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <pugixml.hpp>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

namespace platform {

namespace {

// Deeper nesting than any real property list; bounding it keeps a hostile file from
// exhausting the stack of the recursive reader.
constexpr int kMaxDepth = 256;

// Strips blanks and line breaks from both ends. `text` must not be null; child_value() meets this,
// giving "" for an element without text. All-blank input yields an empty string, because `end`
// never moves below `begin`.
std::string trimmed(const char* text) {
    const char* begin = text;
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
    return std::string(begin, end);
}

class Reader final {
public:
    // The string is held by reference, so it must outlive the reader; fail() writes straight into
    // it.
    explicit Reader(std::string& error) : m_error(error) {}

    // `depth` is the level of this element: 1 directly under <plist>, one more inside each
    // container. Level 256 is still read, 257 is refused. On failure `out` is left as it was.
    bool read(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return readDict(node, out, depth);
        if (std::strcmp(name, "array") == 0) return readArray(node, out, depth);
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0) {
            // The text is kept untrimmed, and <data> stays in its encoded form.
            out = Value(std::string(node.child_value()));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return readInteger(node, out);
        if (std::strcmp(name, "real") == 0) return readReal(node, out);
        if (std::strcmp(name, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(name, "false") == 0) {
            out = Value(false);
            return true;
        }
        return fail(std::string("unknown element <") + name + ">");
    }

private:
    // Walks the children in pairs, a <key> and then the next element as its value; nodes that are
    // not elements are skipped in both positions.
    bool readDict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        pugi::xml_node child = node.first_child();
        for (; child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") != 0) {
                return fail(std::string("<") + child.name() + "> where a <key> was expected in a <dict>");
            }
            std::string key = child.child_value();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode) return fail("<key>" + key + "</key> without a value");
            Value value;
            if (!read(valueNode, value, depth + 1)) return false;
            // A repeated key overwrites the earlier value, so the last one wins.
            map[key] = std::move(value);
            // Moves the cursor onto the value, so the loop's next_sibling() lands after the pair;
            // otherwise the value would be examined as a key.
            child = valueNode;
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector vector;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            if (!read(child, value, depth + 1)) return false;
            vector.push_back(std::move(value));
        }
        out = Value(std::move(vector));
        return true;
    }

    bool readInteger(const pugi::xml_node& node, Value& out) {
        std::string text = trimmed(node.child_value());
        char* end = nullptr;
        // strtoll sets errno on overflow but does not reset it on success, so a stale ERANGE would
        // reject a good number.
        errno = 0;
        long long number = std::strtoll(text.c_str(), &end, 10);
        // `end` must reach the terminator, so "12px" fails. Empty text needs its own test, since
        // `end` then points at the terminator too.
        if (text.empty() || *end != '\0') return fail("<integer> \"" + text + "\" is not a number");
        // 3000000000 fits a long long and is caught by the INT_MAX bound; a number too long even
        // for that is caught by ERANGE.
        if (errno == ERANGE || number < INT_MIN || number > INT_MAX) {
            return fail("<integer> " + text + " is out of range");
        }
        out = Value(static_cast<int>(number));
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out) {
        std::string text = trimmed(node.child_value());
        char* end = nullptr;
        // Exponents are accepted as well: "1.5e3" reads as 1500.
        double number = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') return fail("<real> \"" + text + "\" is not a number");
        out = Value(number);
        return true;
    }

    bool fail(const std::string& message) {
        m_error = message;
        return false;
    }

    std::string& m_error;
};

}  // namespace

bool PlistReader::parse(const std::string& xml, Value& root, std::string* error) {
    root = Value();
    std::string message;
    pugi::xml_document document;
    // Keeps "<string> </string>" as a blank string instead of an empty one.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), options);
    bool ok = false;
    if (!result) {
        message = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    } else {
        pugi::xml_node plist = document.document_element();
        if (std::strcmp(plist.name(), "plist") != 0) {
            message = std::string("the root element is <") + plist.name() + ">, not <plist>";
        } else {
            pugi::xml_node value = plist.first_child();
            while (value && value.type() != pugi::node_element) value = value.next_sibling();
            if (!value) {
                message = "<plist> holds no value";
            } else {
                Reader reader(message);
                ok = reader.read(value, root, 1);
            }
        }
    }
    // `error` is written on failure only; after a success the caller's string keeps its old
    // content.
    if (!ok) {
        root = Value();
        if (error) *error = message;
    }
    return ok;
}

// Failures return an empty map, which a caller cannot tell from a file holding an empty
// dictionary; only the log shows the difference.
ValueMap PlistReader::readDictionary(const std::string& file) {
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    std::string xml;
    if (path.empty() || !files.getContents(path, xml)) {
        logError("plist: cannot read \"%s\": file not found", file.c_str());
        return {};
    }
    Value root;
    std::string error;
    if (!parse(xml, root, &error)) {
        logError("plist: \"%s\" is malformed: %s", path.c_str(), error.c_str());
        return {};
    }
    // parse() accepts an array or a single value at the root, so the type has to be checked here
    // before the map is taken.
    if (root.getType() != Value::Type::Dict) {
        logError("plist: \"%s\" does not hold a dictionary at its root", path.c_str());
        return {};
    }
    return std::move(root.asValueMap());
}

}  // namespace platform
