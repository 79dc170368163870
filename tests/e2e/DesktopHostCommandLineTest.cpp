// The starfall command line: what each flag sets, and bad input that must end with exit
// code 2 and a message that names the problem.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/DesktopHost.h"

namespace {

using desktop::Options;
using desktop::parseCommandLine;
using desktop::ParseOutcome;

// The line mixes the two spellings of a value, "--flag value" and "--flag=value", and both must
// work. The "-7" after --seed also shows that a single leading dash is read as a value, while a
// word such as "--headless" in that place counts as a missing value.
TEST(DesktopHostCommandLine, EveryFlagSetsItsOption) {
    ParseOutcome parsed = parseCommandLine({"--data",
                                            "/d",
                                            "--profile=/p.sqlite",
                                            "--size",
                                            "640x960",
                                            "--scale",
                                            "0.5",
                                            "--headless",
                                            "--frames",
                                            "120",
                                            "--fps=30",
                                            "--script",
                                            "s.txt",
                                            "--screenshot",
                                            "out.png",
                                            "--seed",
                                            "-7",
                                            "--mute",
                                            "--gallery",
                                            "--report=r.txt"});
    // An assertion rather than an expectation: after a refused command line the option checks
    // below would only bury the message that explains the refusal.
    ASSERT_TRUE(parsed.run) << parsed.message;
    const Options& o = parsed.options;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.profilePath, "/p.sqlite");
    EXPECT_EQ(o.designWidth, 640);
    EXPECT_EQ(o.designHeight, 960);
    EXPECT_FLOAT_EQ(o.scale, 0.5f);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.screenshotPath, "out.png");
    // A seed may be negative, so no number is left over to mean "not given"; the separate flag
    // carries that. The clock has its own flag in the same way.
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, -7);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.gallery);
    EXPECT_EQ(o.reportPath, "r.txt");
    // --level gets a line of its own because the long one above contains --gallery, and the two
    // are refused together.
    EXPECT_EQ(parseCommandLine({"--level=3"}).options.level, 3);
    // --headless is required here: --clock without it is a usage error.
    const Options clocked = parseCommandLine({"--headless", "--clock=1800000000"}).options;
    EXPECT_TRUE(clocked.hasClock);
    EXPECT_EQ(clocked.clock, 1800000000);
}

TEST(DesktopHostCommandLine, NoFlagsRunTheGameInAFittedWindow) {
    ParseOutcome parsed = parseCommandLine({});
    ASSERT_TRUE(parsed.run);
    EXPECT_EQ(parsed.options.designWidth, 640);
    EXPECT_EQ(parsed.options.designHeight, 1136);
    EXPECT_EQ(parsed.options.scale, 0) << "0 asks for the scale that fits the screen";
    EXPECT_FALSE(parsed.options.headless);
    EXPECT_FALSE(parsed.options.gallery);
    EXPECT_EQ(parsed.options.frames, -1);
    EXPECT_EQ(parsed.options.fps, 60);
    // -1 cannot be typed, since --level refuses negative numbers, so it stays distinct from level
    // 0, which is a real level.
    EXPECT_EQ(parsed.options.level, -1) << "no level: the usual first screen";
    EXPECT_TRUE(parsed.options.reportPath.empty());
}

TEST(DesktopHostCommandLine, HelpPrintsTheUsageAndExitsCleanly) {
    ParseOutcome parsed = parseCommandLine({"--frames", "3", "--help"});
    EXPECT_FALSE(parsed.run);
    EXPECT_EQ(parsed.exitCode, desktop::kExitOk);
    EXPECT_NE(parsed.message.find("--headless"), std::string::npos);
    EXPECT_NE(parsed.message.find("--script FILE"), std::string::npos);
    EXPECT_NE(parsed.message.find("--level N"), std::string::npos);
    EXPECT_NE(parsed.message.find("a window run goes on after"), std::string::npos)
        << "says which runs end with their script";
}

// One refused command line. The name becomes the end of the test's name, so it must be unique and
// made of letters, digits or underscores, as GoogleTest requires.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
    std::string message;  // a fragment the error must contain
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadCommandLine. Without it a failure would print the parameter as raw bytes.
void PrintTo(const BadCommandLine& c, std::ostream* os) { *os << c.name; }

class DesktopHostBadCommandLine : public testing::TestWithParam<BadCommandLine> {};

TEST_P(DesktopHostBadCommandLine, ExitsWithCodeTwoAndSaysWhatIsWrong) {
    ParseOutcome parsed = parseCommandLine(GetParam().args);
    EXPECT_FALSE(parsed.run);
    EXPECT_EQ(parsed.exitCode, desktop::kExitUsage);
    // Only a fragment is compared, so a case can pin the flag and the quoted value without fixing
    // the whole sentence.
    EXPECT_NE(parsed.message.find(GetParam().message), std::string::npos) << parsed.message;
    EXPECT_NE(parsed.message.find("--help"), std::string::npos) << "points at the help";
}

// Most cases are values that a lenient number parser would let through: "12x" starts with a valid
// 12, "nan" is a legal floating-point word, "1e3" is 1000 only as a float, and the long seed
// exceeds 64 bits. "0x960" is a width of 0 and a height of 960, not a hexadecimal number.
// ClockInAWindow and LevelInTheGallery hold values that are fine by themselves and fail on the
// combination of flags. The lambda at the end puts the case's name, instead of its index, in the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopHostBadCommandLine,
    testing::Values(
        BadCommandLine{"UnknownFlag", {"--bogus"}, "unknown option '--bogus'"},
        BadCommandLine{"StrayArgument", {"game.xml"}, "unknown option 'game.xml'"},
        BadCommandLine{"MissingValueAtTheEnd", {"--frames"}, "--frames needs a value"},
        BadCommandLine{"FlagInPlaceOfAValue", {"--data", "--headless"}, "--data needs a value"},
        BadCommandLine{"EmptyJoinedValue", {"--script="}, "--script needs a value"},
        BadCommandLine{"WordForANumber", {"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
        BadCommandLine{"TrailingJunk", {"--frames", "12x"}, "--frames: '12x' is not"},
        BadCommandLine{"ZeroFrames", {"--frames", "0"}, "--frames: '0' is not"},
        BadCommandLine{"FractionalFps", {"--fps", "2.5"}, "--fps: '2.5' is not"},
        BadCommandLine{"HugeFps", {"--fps", "100000"}, "--fps: '100000' is not"},
        BadCommandLine{"NegativeScale", {"--scale", "-1"}, "--scale: '-1' is not"},
        BadCommandLine{"NotANumberScale", {"--scale", "nan"}, "--scale: 'nan' is not"},
        BadCommandLine{"SizeWithoutHeight", {"--size", "640"}, "--size: '640' is not a size WxH"},
        BadCommandLine{"ZeroWidth", {"--size", "0x960"}, "--size: '0x960' is not"},
        BadCommandLine{"EmptyHeight", {"--size", "640x"}, "--size: '640x' is not"},
        BadCommandLine{"ExponentSeed", {"--seed", "1e3"}, "--seed: '1e3' is not a whole number"},
        BadCommandLine{
            "OverflowingSeed", {"--seed", "99999999999999999999999"}, "--seed: '99999999999999999999999'"},
        BadCommandLine{"NegativeClock", {"--headless", "--clock", "-5"}, "--clock: '-5' is not"},
        BadCommandLine{"ClockInAWindow", {"--clock", "1800000000"}, "--clock needs --headless"},
        BadCommandLine{"SwitchWithAValue", {"--mute=yes"}, "--mute takes no value"},
        BadCommandLine{"NegativeLevel", {"--level", "-1"}, "--level: '-1' is not a level number from 0"},
        BadCommandLine{"WordForALevel", {"--level", "first"}, "--level: 'first' is not a level number"},
        BadCommandLine{"LevelInTheGallery", {"--gallery", "--level", "0"}, "--level and --gallery cannot"}),
    [](const testing::TestParamInfo<BadCommandLine>& info) { return std::string(info.param.name); });

TEST(DesktopHostWindow, TheDefaultScaleFitsTheDesignSizeOnTheScreen) {
    // The scale is 95% of the smaller of the two ratios, screen to design. On 1920 x 1080 the
    // width would allow 3 and the height 0.951, so the result is about 0.903; on 600 x 4000 the
    // width's 0.9375 wins and gives about 0.891. The expected values begin with 0.95f to keep the
    // arithmetic in floating point: 1080 / 1136 alone is an integer division and yields 0.
    struct Case {
        int screenW, screenH;
        float expected;
    } cases[] = {
        {1920, 1080, 0.95f * 1080 / 1136},  // a landscape screen: the height decides
        {3840, 2400, 0.95f * 2400 / 1136},  // a large screen: drawn larger
        {600, 4000, 0.95f * 600 / 640},     // a narrow screen: the width decides
        {0, 0, 1.0f},                       // no screen information: one pixel per point
    };
    for (const Case& c : cases) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, so fitScale may multiply and
        // divide in another order than the table does.
        EXPECT_FLOAT_EQ(desktop::fitScale(640, 1136, c.screenW, c.screenH), c.expected)
            << c.screenW << "x" << c.screenH;
    }
}

}  // namespace
