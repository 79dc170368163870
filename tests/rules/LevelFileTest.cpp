// The level file as every reader sees it: its level count, one level's dictionary, and numbers
// read like atoi but cut to the int range (with a log line) where atoi would be undefined.
#include "data/LevelFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "support/PlatformTest.h"
#include "support/game/TestLevel.h"

namespace {

using platform::Value;
using platform::ValueMap;

class LevelFileTest : public testing_support::PlatformTest {
protected:
    platform::LogCapture log;
};

TEST_F(LevelFileTest, NumbersReadLikeAtoiAndBeyondTheIntRangeAreCutToItsEnds) {
    const struct {
        const char* text;
        int value;
        bool inRange;
    } cases[] = {
        {"12", 12, true},
        {"  +12 pieces", 12, true},
        {"-7x", -7, true},
        {"abc", 0, true},
        {"", 0, true},
        {"2147483647", INT_MAX, true},
        {"-2147483648", INT_MIN, true},
        {"000000000000000000000000042", 42, true},
        {"2147483648", INT_MAX, false},
        {"-2147483649", INT_MIN, false},
        {"99999999999999999999999999999", INT_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        int value = -1;
        EXPECT_EQ(LevelFile::parseNumber(c.text, value), c.inRange);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(LevelFileTest, AValueTooLargeForANumberIsOneLoggedLineNamingItsKey) {
    const ValueMap dict = {
        {"MaxStep", Value("99999999999")}, {"Probabily", Value("5,99999999999,,3")}, {"ice", Value(7)}};
    EXPECT_EQ(LevelFile::number(dict, "MaxStep"), INT_MAX);
    EXPECT_EQ(log.count("\"MaxStep\" holds 99999999999", platform::LogLevel::Error), 1);
    EXPECT_EQ(LevelFile::numbers(dict, "Probabily"), (std::vector<int>{5, INT_MAX, 3}));
    EXPECT_EQ(LevelFile::number(dict, "ice"), 7) << "a plist integer reads as itself";
    EXPECT_EQ(LevelFile::number(dict, "wood"), 0);
    EXPECT_TRUE(LevelFile::numbers(dict, "wood").empty());
}

TEST_F(LevelFileTest, TheLevelCountAndALevelsDictionaryComeFromTheFile) {
    const ValueMap level0 = {{"MaxStep", Value("20")}};
    const struct {
        const char* name;
        ValueMap root;
        int count;
        bool level0, level1;
    } cases[] = {
        {"two levels",
         {{"MaxLevel", Value("2")}, {"level0", Value(level0)}, {"level1", Value(level0)}},
         2,
         true,
         true},
        {"a count beyond the levels held",
         {{"MaxLevel", Value("5")}, {"level0", Value(level0)}},
         5,
         true,
         false},
        {"a level beyond the count", {{"MaxLevel", Value("1")}, {"level1", Value(level0)}}, 1, false, true},
        {"a level that is no dictionary",
         {{"MaxLevel", Value("1")}, {"level0", Value("20")}},
         1,
         false,
         false},
        {"a count below 0", {{"MaxLevel", Value("-3")}}, 0, false, false},
        {"no count", {{"level0", Value(level0)}}, 0, true, false},
        {"an empty file", {}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelFile file(c.root);
        EXPECT_EQ(file.readable(), !c.root.empty());
        EXPECT_EQ(file.levelCount(), c.count);
        EXPECT_EQ(file.level(0) != nullptr, c.level0);
        EXPECT_EQ(file.level(1) != nullptr, c.level1);
        EXPECT_EQ(file.level(-1), nullptr);
    }
}

TEST_F(LevelFileTest, AFileThatDoesNotParseReadsAsEmpty) {
    testing_support::writeLevelFile(tempDir(), "<plist><dict><key>MaxLevel</key><string>4</str");
    const LevelFile file = LevelFile::read();
    EXPECT_FALSE(file.readable());
    EXPECT_EQ(file.levelCount(), 0);
    EXPECT_EQ(file.level(0), nullptr);
}

}  // namespace
