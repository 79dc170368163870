// The real starfall binary, run headless on the built data pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// Starts the game binary with different command lines and judges each run by its exit code, its
// error text and the files it leaves in dir. A test goes through run() first; only then do
// errors() and the screenshots describe that run, and the two picture helpers turn the shots into
// numbers to compare. Tests that draw or open a profile call expectDataPack() beforehand, wrapped
// so that a failure there ends the test before the game starts.
class HeadlessRun : public testing_support::GameRun {
protected:
    int run(const std::string& args) { return runGame(args); }

    // Distinct colours among a grid of samples of a PNG (0 when it cannot be read).
    static std::size_t distinctColours(const std::string& png) {
        const testing_support::Png picture = testing_support::Png::read(png);
        std::set<std::uint32_t> colours;
        // Every seventh pixel each way is enough to tell a picture from a flat fill: a 640 x 1136
        // shot gives 92 x 163 samples. Colours lying between samples are missed, so the result is
        // a lower bound.
        for (int y = 0; y < picture.height; y += 7) {
            for (int x = 0; x < picture.width; x += 7) colours.insert(picture.pixels[y * picture.width + x]);
        }
        return colours.size();
    }

    // How many pixels of rows [firstRow, lastRow) differ between two screenshots of one size.
    static long changedPixels(const std::string& a, const std::string& b, int firstRow, int lastRow) {
        const testing_support::Png pa = testing_support::Png::read(a), pb = testing_support::Png::read(b);
        // -1 fails both a "more than" check and a comparison with 0, so a missing shot cannot pass
        // for an unchanged one. Equal sizes also let one index serve both pictures below.
        if (pa.empty() || pa.width != pb.width || pa.height != pb.height) return -1;
        long changed = 0;
        for (int y = std::max(0, firstRow); y < std::min(pa.height, lastRow); ++y) {
            for (int x = 0; x < pa.width; ++x)
                changed += pa.pixels[y * pa.width + x] != pb.pixels[y * pa.width + x];
        }
        return changed;
    }
};

TEST_F(HeadlessRun, TheGalleryRendersAScreenshotOfThePack) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    ASSERT_EQ(run("--headless --gallery --frames 120 --screenshot shot.png"), 0) << errors();
    ASSERT_TRUE(fs::exists(dir + "/shot.png"));
    EXPECT_GT(fs::file_size(dir + "/shot.png"), 0u);
    EXPECT_GT(distinctColours(dir + "/shot.png"), 8u) << "a real picture, not one flat colour";
}

TEST_F(HeadlessRun, AScriptPlaysAndTakesItsScreenshotsAtTheirTimes) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the game reads it.
    std::ofstream(dir + "/play.txt") << "# scroll the gallery a little\n"
                                        "0.2 screenshot before.png\n"
                                        "0.5 drag 320 300 320 700 0.3\n"
                                        "1.0 tap 320 480\n"
                                        "1.1 key back\n"
                                        "1.5 screenshot after.png\n";
    // No frame count is given: the run has to end by itself after the script.
    ASSERT_EQ(run("--headless --gallery --script play.txt --seed 5"), 0) << errors();
    EXPECT_GT(distinctColours(dir + "/before.png"), 8u);
    EXPECT_GT(distinctColours(dir + "/after.png"), 8u);
    // The drag moved the grid (a 1136-pixel-high shot: the 44-point header stays put). The
    // rows compared lie below the animations' reach, which are far down the grid.
    EXPECT_GT(changedPixels(dir + "/before.png", dir + "/after.png", 100, 1136), 100000)
        << "the drag scrolled the grid";
    // Rows 0 to 39 lie inside the header, and not one pixel there may differ.
    EXPECT_EQ(changedPixels(dir + "/before.png", dir + "/after.png", 0, 40), 0) << "the header stayed";
}

TEST_F(HeadlessRun, TheGameStartsAndQuitsCleanlyStoringItsProfile) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    ASSERT_EQ(run("--headless --frames 90 --screenshot game.png"), 0) << errors();
    // Rules out a blank frame (1 colour) and an unreadable shot (0).
    EXPECT_GT(distinctColours(dir + "/game.png"), 1u);
    EXPECT_TRUE(fs::exists(dir + "/profile.sqlite")) << "the profile store was opened and kept";
}

TEST_F(HeadlessRun, AProfileThatCannotBeWrittenStopsTheStartInsteadOfLosingProgress) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    // A folder cannot be opened as a database file, whatever rights the user running the tests
    // has.
    fs::create_directories(dir + "/profile-dir");
    EXPECT_EQ(run("--headless --frames 5 --profile '" + dir + "/profile-dir'"), 1);
    EXPECT_NE(errors().find("cannot open the profile"), std::string::npos) << errors();
    EXPECT_TRUE(fs::is_directory(dir + "/profile-dir")) << "nothing was moved aside";
}

TEST_F(HeadlessRun, BadInputEndsWithCodeTwoAndAMessage) {
    struct Case {
        std::string args;
        std::string script;  // written to bad.txt when not empty
        std::string message;
    } cases[] = {
        {"--headless --frobnicate", "", "unknown option '--frobnicate'"},
        {"--headless --frames", "", "--frames needs a value"},
        {"--headless --script bad.txt", "0.5 tap 1 2\n1.0 fly 3 4\n", "bad.txt:2: unknown verb 'fly'"},
        {"--headless --script missing.txt", "", "missing.txt: cannot read the script"},
        {"--headless --data /nonexistent/pack", "", "--data: '/nonexistent/pack' is not a directory"},
    };
    for (const Case& c : cases) {
        if (!c.script.empty()) std::ofstream(dir + "/bad.txt") << c.script;
        EXPECT_EQ(run(c.args), 2) << c.args;
        EXPECT_NE(errors().find(c.message), std::string::npos) << c.args << " said: " << errors();
    }
}

}  // namespace
