// Where a game without --data finds its pack: beside the executable in a build tree, else
// under the installation's share/starfall, else $STARFALL_DATA. The real binary, copied where
// none of them is, run from /.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

class DesktopHostDataLookup : public testing_support::GameRun {
protected:
    // The game copied to DIR/<prefix>/games/starfall; runs it from / with `environment`.
    int runCopy(const std::string& prefix, const std::string& environment) {
        const fs::path games = fs::path(dir) / prefix / "games";
        fs::create_directories(games);
        fs::copy_file(STARFALL_EXECUTABLE, games / "starfall", fs::copy_options::overwrite_existing);
        const std::string command = "cd / && env -u STARFALL_DATA " + environment +
                                    " STARFALL_LOG_QUIET=1 '" + (games / "starfall").string() +
                                    "' --headless --frames 2 --profile '" + dir + "/profile.sqlite' >'" +
                                    dir + "/out.txt' 2>'" + dir + "/err.txt'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(DesktopHostDataLookup, FindsTheInstalledPackThenStarfallDataAndOtherwiseSaysWhere) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    EXPECT_EQ(runCopy("alone", ""), 1) << "no pack anywhere";
    EXPECT_NE(
        errors().find("no data pack found beside the executable, under the installation's share/starfall "
                      "or in STARFALL_DATA"),
        std::string::npos)
        << errors();

    EXPECT_EQ(runCopy("alone", "STARFALL_DATA='" + testing_support::dataDir() + "'"), 0) << errors();

    fs::create_directories(fs::path(dir) / "usr" / "share");
    fs::create_directory_symlink(testing_support::dataDir(), fs::path(dir) / "usr" / "share" / "starfall");
    EXPECT_EQ(runCopy("usr", "STARFALL_DATA=/nonexistent"), 0)
        << "the installation's pack comes first: " << errors();
}

}  // namespace
