#include "support/game/TestLevel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameScreens.h"
#include "GameSingletons.h"
#include "data/EGameData.h"
#include "platform/data/FileUtils.h"

namespace testing_support {

namespace {

const LevelKeys& defaultKeys() {
    static const LevelKeys keys = {
        {"MaxStep", "20"},
        {"starScore", "1000,2000,3000"},
        {"DelElement", "0,0,0,0,0,0"},
        {"ice", "0"},
        {"wood", "0"},
        {"water", "0"},
        {"clod", "0"},
        {"fruitNum", "0"},
        {"foodNum0", "0"},
        {"foodNum1", "0"},
        {"foodNum2", "0"},
        {"foodNum3", "0"},
        {"killMosterNum", "0"},
        {"Probabily", "17,17,17,16,16,16"},
        {"blisters", ""},
        {"monster", ""},
    };
    return keys;
}

std::string escaped(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersands that the replacements bring in are not escaped
    // again. Quotes stay as they are, since the text only goes between tags, never into an
    // attribute.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// "300,2;500" gives "300,2" and "500". A semicolon at the end adds no entry, but two in a row give
// an empty one between them.
std::vector<std::string> splitEntries(const std::string& text) {
    std::vector<std::string> entries;
    if (text.empty()) return entries;
    std::stringstream stream(text);
    std::string entry;
    while (std::getline(stream, entry, ';')) entries.push_back(entry);
    return entries;
}

void writeArray(std::ostringstream& xml, const std::vector<std::string>& entries) {
    xml << "<array>";
    for (const std::string& entry : entries) xml << "<string>" << escaped(entry) << "</string>";
    xml << "</array>\n";
}

}  // namespace

std::string testLevelXml(int level, const TestLevelContents& contents) {
    LevelKeys keys = defaultKeys();
    // A key that has a default replaces it; any other key is added to the level as given.
    for (const auto& [key, value] : contents.keys) keys[key] = value;
    auto omitted = [&](const std::string& key) {
        return std::find(contents.omit.begin(), contents.omit.end(), key) != contents.omit.end();
    };

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Levels count from 0, so a file for level 3 states a maximum of 4.
    xml << "<key>MaxLevel</key><string>" << level + 1 << "</string>\n";
    xml << "<key>level" << level << "</key>\n<dict>\n";
    // Empty rows still write the key, with an empty array. Only naming "setting" in `omit` leaves
    // it out.
    if (!omitted("setting")) {
        xml << "<key>setting</key>";
        writeArray(xml, contents.setting);
    }
    for (const auto& [key, value] : keys) {
        // The rows were written above, so a "setting" among the keys is skipped; otherwise the
        // dictionary would hold that key twice.
        if (omitted(key) || key == "setting") continue;
        xml << "<key>" << escaped(key) << "</key>";
        if (key == "blisters" || key == "monster") {
            writeArray(xml, splitEntries(value));
        } else {
            xml << "<string>" << escaped(value) << "</string>\n";
        }
    }
    xml << "</dict>\n</dict>\n</plist>\n";
    return xml.str();
}

std::string writeLevelFile(const std::string& dir, const std::string& xml) {
    // An output stream does not create directories, so this one must exist before the file is
    // opened.
    std::filesystem::create_directories(std::filesystem::path(dir) / "level");
    std::string path = (std::filesystem::path(dir) / EGameData::kLevelFile).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;

    platform::FileUtils& files = platform::FileUtils::getInstance();
    std::vector<std::string> paths = files.getSearchPaths();
    // Taking the directory out before putting it in front keeps it from being listed twice when a
    // test loads several levels: "a", dir becomes dir, "a". The other paths keep their order.
    paths.erase(std::remove(paths.begin(), paths.end(), dir), paths.end());
    paths.insert(paths.begin(), dir);
    files.setSearchPaths(paths);
    return path;
}

std::string writeTestLevelContents(const std::string& dir, int level, const TestLevelContents& contents) {
    std::string path = writeLevelFile(dir, testLevelXml(level, contents));
    // This call may create the singleton, which then reads the level count, so the file and search
    // path must already be in place.
    EGameData* data = EGameData::getInstance();
    // The level count is read once, when the singleton is made; follow this file's.
    data->setMaxLevel(level + 1);
    data->init(level);
    return path;
}

std::string writeTestLevel(const std::string& dir, int level, const LevelRows& rows, const LevelKeys& keys) {
    TestLevelContents contents;
    contents.setting = rows;
    contents.keys = keys;
    return writeTestLevelContents(dir, level, contents);
}

void TestLevelFixture::SetUp() {
    PlatformTest::SetUp();
    installSceneFlow();
}

void TestLevelFixture::TearDown() {
    // The singletons go before the platform fixture they were used under is taken down.
    destroyGameSingletons();
    PlatformTest::TearDown();
}

void TestLevelFixture::loadLevel(const LevelRows& rows, const LevelKeys& keys, int level) {
    writeTestLevel(tempDir(), level, rows, keys);
}

void TestLevelFixture::loadLevelContents(const TestLevelContents& contents, int level) {
    writeTestLevelContents(tempDir(), level, contents);
}

}  // namespace testing_support
