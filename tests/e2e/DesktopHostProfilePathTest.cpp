// Where the desktop game keeps the player's profile when --profile is not given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hosts/desktop/DesktopHost.h"

namespace {

TEST(DesktopHostProfilePath, IsStarfallsProfileInTheUsersDataDirectory) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
    // Players' existing profiles live there: the name must not move.
    EXPECT_EQ(desktop::defaultProfilePath(), "/tmp/xdg-home/starfall/profile.sqlite");
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
