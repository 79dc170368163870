// The window as the player left it: read back from its file, damage ignored line by line,
// and the size a window opens at on a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "hosts/desktop/WindowState.h"
#include "support/TempDir.h"

namespace {

using desktop::WindowState;

TEST(DesktopHostWindowState, ReadsBackWhatWasWritten) {
    WindowState state;
    state.hasPlace = true;
    state.x = -1200;  // a display left of the first one
    state.y = 40;
    state.width = 700;
    state.height = 900;
    state.maximised = true;
    state.fullscreen = true;
    const WindowState back = desktop::parseWindowState(desktop::formatWindowState(state), "window.conf");
    EXPECT_TRUE(back.hasPlace);
    EXPECT_EQ(back.x, -1200);
    EXPECT_EQ(back.y, 40);
    EXPECT_EQ(back.width, 700);
    EXPECT_EQ(back.height, 900);
    EXPECT_TRUE(back.maximised);
    EXPECT_TRUE(back.fullscreen);

    testing_support::TempDir dir("starfall-window");
    const std::string path = dir.path() + "/config/starfall/window.conf";
    ASSERT_TRUE(desktop::saveWindowState(path, state)) << "the folder is made on demand";
    EXPECT_EQ(desktop::loadWindowState(path).width, 700);
    EXPECT_FALSE(desktop::loadWindowState(dir.path() + "/missing.conf").hasPlace) << "a first start";
}

TEST(DesktopHostWindowState, ADamagedLineCostsOnlyItsOwnValue) {
    const WindowState state = desktop::parseWindowState(
        "x=10\n"
        "y=twenty\n"  // not a number: no place
        "width=800\n"
        "height=-5\n"         // no size without both sides
        "fullscreen=7\n"      // neither 0 nor 1
        "colour=blue\n"       // not ours
        "x=99999999999999\n"  // absurd: the 10 stays
        "maximised=1\n",
        "window.conf");
    EXPECT_FALSE(state.hasPlace);
    EXPECT_EQ(state.x, 10);
    EXPECT_EQ(state.width, 0);
    EXPECT_EQ(state.height, 0);
    EXPECT_FALSE(state.fullscreen);
    EXPECT_TRUE(state.maximised);
}

TEST(DesktopHostWindowState, TheXdgConfigFolderHoldsTheFile) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(desktop::windowStatePath(), "/tmp/cfg/starfall/window.conf");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // XDG: relative values are ignored
    EXPECT_NE(desktop::windowStatePath().find("/.config/starfall/window.conf"), std::string::npos);
    if (saved) {
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(DesktopHostWindowState, AWindowOpensSizedForItsDisplay) {
    struct Case {
        const char* what;
        int usableWidth, usableHeight;
        int rememberedWidth, rememberedHeight;
        int width, height;
    } cases[] = {
        {"a full-HD display, nothing remembered", 1920, 1040, 0, 0, 557, 988},
        {"a 4K display", 3840, 2120, 0, 0, 1135, 2014},
        {"remembered and still fitting", 1920, 1040, 800, 800, 800, 800},
        {"remembered on a larger display than this one", 1366, 728, 1135, 2014, 390, 692},
    };
    for (const Case& c : cases) {
        WindowState remembered;
        remembered.width = c.rememberedWidth;
        remembered.height = c.rememberedHeight;
        const desktop::WindowSize size =
            desktop::openingSize(640, 1136, c.usableWidth, c.usableHeight, remembered);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

}  // namespace
