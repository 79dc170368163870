// The real starfall binary, run headless on the built data pack.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/PlatformTest.h"

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "starfall-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void expectDataPack() const {
        ASSERT_TRUE(fs::is_directory(testing_support::dataDir()))
            << "the data pack is missing: build the data_pack target";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Runs starfall with `args` (and a profile of its own); returns the exit code.
    int run(const std::string& args) {
        std::string command = std::string("cd '") + dir + "' && STARFALL_LOG_QUIET=1 '" +
                              STARFALL_EXECUTABLE + "' --data '" + testing_support::dataDir() +
                              "' --profile '" + dir + "/profile.sqlite' " + args + " >'" + dir +
                              "/out.txt' 2>'" + dir + "/err.txt'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const {
        std::ifstream file(dir + "/err.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Distinct colours among a grid of samples of a PNG (0 when it cannot be read).
    static std::size_t distinctColours(const std::string& png) {
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return 0;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::set<Uint32> colours;
        for (int y = 0; y < rgba->h; y += 7) {
            for (int x = 0; x < rgba->w; x += 7) {
                colours.insert(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                               y * rgba->pitch)[x]);
            }
        }
        SDL_FreeSurface(rgba);
        return colours.size();
    }

    // The screenshot's pixels as packed RGBA, row by row (empty when it cannot be read).
    static std::vector<Uint32> pixels(const std::string& png, int& width, int& height) {
        std::vector<Uint32> out;
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return out;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        width = rgba->w;
        height = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
            out.insert(out.end(), row, row + rgba->w);
        }
        SDL_FreeSurface(rgba);
        return out;
    }

    // How many pixels of rows [firstRow, lastRow) differ between two screenshots of one size.
    static long changedPixels(const std::string& a, const std::string& b, int firstRow, int lastRow) {
        int wa = 0, ha = 0, wb = 0, hb = 0;
        std::vector<Uint32> pa = pixels(a, wa, ha), pb = pixels(b, wb, hb);
        if (pa.empty() || wa != wb || ha != hb) return -1;
        long changed = 0;
        for (int y = std::max(0, firstRow); y < std::min(ha, lastRow); ++y) {
            for (int x = 0; x < wa; ++x) changed += pa[y * wa + x] != pb[y * wa + x];
        }
        return changed;
    }

    std::string dir;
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
    std::ofstream(dir + "/play.txt") << "# scroll the gallery a little\n"
                                        "0.2 screenshot before.png\n"
                                        "0.5 drag 320 300 320 700 0.3\n"
                                        "1.0 tap 320 480\n"
                                        "1.1 key back\n"
                                        "1.5 screenshot after.png\n";
    ASSERT_EQ(run("--headless --gallery --script play.txt --seed 5"), 0) << errors();
    EXPECT_GT(distinctColours(dir + "/before.png"), 8u);
    EXPECT_GT(distinctColours(dir + "/after.png"), 8u);
    // The drag moved the grid (a 1136-pixel-high shot: the 44-point header stays put). The
    // rows compared lie below the animations' reach, which are far down the grid.
    EXPECT_GT(changedPixels(dir + "/before.png", dir + "/after.png", 100, 1136), 100000)
        << "the drag scrolled the grid";
    EXPECT_EQ(changedPixels(dir + "/before.png", dir + "/after.png", 0, 40), 0) << "the header stayed";
}

TEST_F(HeadlessRun, TheGameStartsAndQuitsCleanlyStoringItsProfile) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    ASSERT_EQ(run("--headless --frames 90 --screenshot game.png"), 0) << errors();
    EXPECT_GT(distinctColours(dir + "/game.png"), 1u);
    EXPECT_TRUE(fs::exists(dir + "/profile.sqlite")) << "the profile store was opened and kept";
}

TEST_F(HeadlessRun, AProfileThatCannotBeWrittenStopsTheStartInsteadOfLosingProgress) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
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
