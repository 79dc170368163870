/*
 * Tests the property list reader at two levels. Parsing a string yields a value tree or a failure
 * with a reason, and reading a file by name yields the root dictionary or an empty one with an
 * error in the log. The malformed inputs cover XML structure, number syntax and nesting depth,
 * whose limit is checked from both sides.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "support/PlatformTest.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::PlistReader;
using platform::Value;

// Wraps a body in the XML header, document type and plist element, so a case has to spell out only
// the part it is about.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// Builds arrays nested inside one another: a depth of 2 gives two opening tags followed by two
// closing tags, the inner array being empty.
std::string nestedArrays(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text;
}

TEST(PlistReader, ReadsEveryValueTypeAndNesting) {
    std::string xml = plist(R"(
      <dict>
        <key>MaxLevel</key><string>12</string>
        <key>blank</key><string>  </string>
        <key>escaped</key><string>a &lt;b&gt; &amp; 5,,3</string>
        <key>count</key><integer> -42 </integer>
        <key>ratio</key><real>2.5</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>when</key><date>2024-01-02T03:04:05Z</date>
        <key>blob</key><data>AAEC</data>
        <key>level0</key>
        <dict>
          <key>setting</key>
          <array><string>1,2,3</string><array><integer>7</integer><dict/></array></array>
          <key>empty</key><dict></dict>
        </dict>
      </dict>)");
    Value root;
    std::string error;
    ASSERT_TRUE(PlistReader::parse(xml, root, &error)) << error;
    ASSERT_EQ(root.getType(), Value::Type::Dict);

    EXPECT_EQ(root["MaxLevel"].getType(), Value::Type::String);
    EXPECT_EQ(root["MaxLevel"].asString(), "12");
    // Blanks inside a string are content and are kept, whereas the blanks around -42 in the
    // integer element are ignored.
    EXPECT_EQ(root["blank"].asString(), "  ");
    EXPECT_EQ(root["escaped"].asString(), "a <b> & 5,,3");
    EXPECT_EQ(root["count"].getType(), Value::Type::Int);
    EXPECT_EQ(root["count"].asInt(), -42);
    EXPECT_EQ(root["ratio"].getType(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(root["ratio"].asDouble(), 2.5);
    EXPECT_EQ(root["on"].getType(), Value::Type::Bool);
    EXPECT_TRUE(root["on"].asBool());
    EXPECT_EQ(root["off"].getType(), Value::Type::Bool);
    EXPECT_FALSE(root["off"].asBool());
    // Dates and data blocks come back as their raw text: the data is not decoded.
    EXPECT_EQ(root["when"].asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(root["blob"].asString(), "AAEC");

    // A reference into the tree, so root has to outlive it and everything taken from it below.
    const Value& level = root["level0"];
    ASSERT_EQ(level.getType(), Value::Type::Dict);
    const platform::ValueVector& setting = level["setting"].asValueVector();
    ASSERT_EQ(setting.size(), 2u);
    EXPECT_EQ(setting[0].asString(), "1,2,3");
    const platform::ValueVector& inner = setting[1].asValueVector();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].asInt(), 7);
    EXPECT_EQ(inner[1].getType(), Value::Type::Dict);
    EXPECT_TRUE(inner[1].asValueMap().empty());
    EXPECT_EQ(level["empty"].getType(), Value::Type::Dict);
    // Looking up a missing key gives a null value instead of failing.
    EXPECT_TRUE(root["absent"].isNull());
}

TEST(PlistReader, RejectsMalformedDocumentsWithAReason) {
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"empty text", ""},
        {"not XML", "this is not a property list"},
        {"unclosed element", plist("<dict><key>a</key><string>b</string>")},
        {"mismatched tags", plist("<dict><key>a</key><string>b</integer></dict>")},
        {"another root element", "<html><dict/></html>"},
        {"plist without a value", plist("")},
        {"key without a value", plist("<dict><key>a</key></dict>")},
        {"value without a key", plist("<dict><string>a</string></dict>")},
        {"unknown element", plist("<array><float>1</float></array>")},
        {"integer with letters", plist("<integer>12abc</integer>")},
        {"empty integer", plist("<integer></integer>")},
        {"integer beyond int", plist("<integer>99999999999</integer>")},
        {"real with letters", plist("<real>1.5x</real>")},
        {"one level too deep", plist(nestedArrays(257))},
        {"far too deep", plist(nestedArrays(200000))},
    };
    for (const Case& c : cases) {
        // Starts as 7 so that the null check below proves a failed parse resets the result and
        // does not just leave it untouched.
        Value root(7);
        std::string error;
        EXPECT_FALSE(PlistReader::parse(c.xml, root, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(root.isNull()) << c.what;
    }
}

// Together with the refusal of 257 levels above, this pins the limit at exactly 256.
TEST(PlistReader, AcceptsNestingUpToTheBound) {
    Value root;
    std::string error;
    ASSERT_TRUE(PlistReader::parse(plist(nestedArrays(256)), root, &error)) << error;
    int depth = 0;
    const Value* value = &root;
    while (value->getType() == Value::Type::Array) {
        ++depth;
        // The innermost array is counted before the loop stops here; without the stop, front()
        // would be called on an empty vector.
        if (value->asValueVector().empty()) break;
        value = &value->asValueVector().front();
    }
    EXPECT_EQ(depth, 256);
}

// Gives each test a temporary directory as the data root, so files written there can be read back
// by their bare names.
class PlistFileTest : public testing_support::PlatformTest {
protected:
    std::string write(const std::string& name, const std::string& contents) {
        std::string path = tempDir() + "/" + name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    void SetUp() override {
        // The base set-up comes first, before its temporary directory is asked for.
        PlatformTest::SetUp();
        platform::FileUtils::getInstance().setDataRoot(tempDir());
    }
};

TEST_F(PlistFileTest, ReadsTheRootDictionaryOfAFile) {
    write("levels.xml", plist("<dict><key>MaxLevel</key><string>3</string></dict>"));
    LogCapture log;
    platform::ValueMap map = PlistReader::readDictionary("levels.xml");
    EXPECT_EQ(map["MaxLevel"].asInt(), 3);
    EXPECT_EQ(log.count("", LogLevel::Error), 0);
}

// Covers a missing file, broken contents, and complete values whose root is an array or a string;
// a dictionary is asked for, so those last two are refused as well.
TEST_F(PlistFileTest, BadFilesGiveAnEmptyDictionaryAndOneErrorNamingTheFile) {
    struct Case {
        const char* file;
        const char* contents;  // null: the file does not exist
    } cases[] = {
        {"missing.xml", nullptr},
        {"truncated.xml", "<plist version=\"1.0\"><dict><key>a</key><str"},
        {"binary.xml", "\x01\x02garbage\xff"},
        {"array-root.xml", "<plist><array><string>a</string></array></plist>"},
        {"string-root.xml", "<plist><string>a</string></plist>"},
    };
    for (const Case& c : cases) {
        // A null entry writes nothing, which leaves the file missing.
        if (c.contents) write(c.file, c.contents);
        // Made anew in each round and after the file is written, so the counts belong to this one
        // read.
        LogCapture log;
        EXPECT_TRUE(PlistReader::readDictionary(c.file).empty()) << c.file;
        EXPECT_EQ(log.count("", LogLevel::Error), 1) << c.file;
        EXPECT_EQ(log.count(c.file, LogLevel::Error), 1) << c.file;
    }
}

}  // namespace
