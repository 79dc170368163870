// The real game in a real window (under Xvfb): resized to a square it shows the whole
// screen letterboxed, and a click on a button's picture presses that button.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/KeyValueStore.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

class DesktopWindow : public testing_support::GameRun {
protected:
    // Runs the game in a window on a virtual display of its own; the window's settings go
    // to the test's config folder, never the user's. Under the sanitizers the leak check is
    // off for this run only: the display's libraries (D-Bus, the GL driver) keep memory at
    // exit that cannot be told from the game's, and the headless runs check the game's.
    // A window run goes on after its script, so every one here ends by --frames: none is left
    // running behind the test.
    // `alongside` is a command run on the same display as the game, started just before it;
    // `debug` keeps the game's debug lines in err.txt.
    int runWindowed(const std::string& args, const std::string& alongside = "", bool debug = false) {
        if (args.find("--frames") == std::string::npos) {
            ADD_FAILURE() << "a window run needs --frames to end: " << args;
            return -1;
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string sanitizer = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' ";
        const std::string game = "'" + std::string(STARFALL_EXECUTABLE) + "' --data '" +
                                 testing_support::dataDir() + "' --profile '" + dir +
                                 "/profile.sqlite' --mute " + args;
        std::ofstream(dir + "/run.sh")
            << (alongside.empty() ? "" : alongside + " &\n") << "exec " << game << "\n";
        const std::string command =
            "cd '" + dir + "' && " + sanitizer + "XDG_CONFIG_HOME='" + dir + "/config' " +
            (debug ? "STARFALL_LOG_QUIET= STARFALL_LOG_DEBUG=1" : "STARFALL_LOG_QUIET=1") +
            " xvfb-run -a -s '-screen 0 1600x1200x24' sh run.sh >'" + dir + "/out.txt' 2>'" + dir +
            "/err.txt'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(DesktopWindow, ASquareWindowLetterboxesTheWholeScreenAndAClickPressesWhatItShows) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    // 640 x 1136 in 800 x 800: a picture 451 wide from x = 174. The title's music switch sits
    // at (50, 200) in the game: window (174 + 50 * 0.7047, (1136 - 200) * 0.7047).
    ASSERT_EQ(runWindowed(script("2.0 window 800 800\n"
                                 "3.0 screenshot square.png\n"
                                 "3.5 click 209 660\n") +
                          " --frames 280"),
              0)
        << errors();

    const testing_support::Png shot = testing_support::Png::read(dir + "/square.png");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 800);
    // The bars are one flat colour on both sides, from top to bottom; the picture is not.
    const std::uint32_t bar = shot.pixels[0];
    for (int row = 0; row < 800; row += 25) {
        for (int x : {0, 100, 172, 626, 700, 799})
            ASSERT_EQ(shot.pixels[row * 800 + x], bar) << "bar pixel (" << x << ", " << row << ")";
    }
    int pictureDiffers = 0;
    for (int row = 0; row < 800; row += 25) pictureDiffers += shot.pixels[row * 800 + 180] != bar;
    EXPECT_GT(pictureDiffers, 20) << "the game's picture starts at the bar's edge";
    // Top and bottom of the game are both on the screen: the title's sky and its grass.
    EXPECT_LT(shot.channel(400, 5, 1), shot.channel(400, 795, 1)) << "sky above, grass below: nothing cut";

    // The click went through the window's mapping onto the switch: the music is off.
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    ASSERT_TRUE(store.open(dir + "/profile.sqlite"));
    EXPECT_EQ(store.getIntegerForKey("default_music_toggle_key", 1), 0);
    store.close();

    // And the window is remembered as it was left.
    const std::string remembered = readFile(dir + "/config/starfall/window.conf");
    EXPECT_NE(remembered.find("width=800\nheight=800"), std::string::npos) << remembered;
}

TEST_F(DesktopWindow, StartsFullscreenOnRequestAndRemembersIt) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    ASSERT_EQ(runWindowed(script("1.0 screenshot full.png\n") + " --fullscreen --frames 90"), 0) << errors();
    const testing_support::Png shot = testing_support::Png::read(dir + "/full.png");
    EXPECT_EQ(shot.width, 1600) << "the whole virtual screen";
    EXPECT_EQ(shot.height, 1200);
    EXPECT_NE(readFile(dir + "/config/starfall/window.conf").find("fullscreen=1"), std::string::npos);
}

// Nobody sees a window under another: its frames are stepped but not painted, and it is
// painted whole once it shows again.
TEST_F(DesktopWindow, AWindowUnderAnotherIsNotPaintedUntilItShowsAgain) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    // The title's shimmer changes nearly every frame; a window over it from 1 s to 3 s of 5 s.
    const int frames = 300;
    ASSERT_EQ(runWindowed("--frames " + std::to_string(frames),
                          "'" + std::string(STARFALL_COVER_WINDOW) + "' Starfall 1.0 2.0", true),
              0)
        << errors();
    const std::string log = errors();
    long painted = -1, unchanged = -1, covered = -1;
    const std::size_t at = log.find("frames painted");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(
        std::sscanf(log.c_str() + log.rfind('\n', at) + 1,
                    "[debug] Desktop: %ld frames painted, %ld unchanged ones not painted again, %ld not "
                    "painted while covered",
                    &painted, &unchanged, &covered),
        3)
        << log;
    EXPECT_EQ(painted + unchanged + covered, frames) << "every frame is painted, unchanged or covered";
    // Two seconds are 120 frames at full speed; a slow machine (the sanitizers) steps fewer.
    EXPECT_GE(covered, 30) << log;
    EXPECT_GE(painted, 60) << "painted before and after the cover";
    const std::size_t hidden = log.find("the window is covered");
    const std::size_t shown = log.find("the window is seen again: painted whole");
    ASSERT_NE(hidden, std::string::npos) << log;
    EXPECT_NE(shown, std::string::npos) << log;
    EXPECT_LT(hidden, shown);
}

}  // namespace
