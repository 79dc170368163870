// The real starfall binary where a player's machine or files work against it: large output
// sizes, folders that are no data pack, no display, an endless script, a profile that
// cannot be written or that another copy of the game has open. Each run has a time limit,
// so a hang fails the test instead of stalling it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/data/KeyValueStore.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;  // -1: killed by a signal (a crash, or the time limit)
    bool timedOut = false;
    std::string errors;
};

struct RunSetup {
    std::vector<std::string> unset;                        // environment variables removed
    std::vector<std::pair<std::string, std::string>> set;  // and set
    std::function<bool()> beforeExec;                      // in the child; false: exit 99
    int seconds = 60;
};

class HostHardening : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::make_unique<testing_support::TempDir>("starfall-harden");
        dir = m_dir->path();
        ASSERT_FALSE(dir.empty()) << "no temporary directory could be made";
        profile = dir + "/profile.sqlite";
        ASSERT_TRUE(fs::is_directory(testing_support::dataDir())) << "build the data_pack target";
    }
    void TearDown() override { m_dir.reset(); }

    RunResult run(std::vector<std::string> args, const RunSetup& setup = RunSetup()) {
        const std::string errPath = dir + "/err.txt";
        std::vector<std::string> argv = {STARFALL_EXECUTABLE};
        if (std::find(args.begin(), args.end(), "--data") == args.end()) {
            argv.push_back("--data");
            argv.push_back(testing_support::dataDir());
        }
        argv.push_back("--profile");
        argv.push_back(profile);
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t child = fork();
        if (child == 0) {
            if (!freopen("/dev/null", "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(98);
            for (const std::string& name : setup.unset) unsetenv(name.c_str());
            for (const auto& [name, value] : setup.set) setenv(name.c_str(), value.c_str(), 1);
            setenv("STARFALL_LOG_QUIET", "1", 1);
            if (setup.beforeExec && !setup.beforeExec()) _exit(99);
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(97);
        }
        RunResult result;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(setup.seconds);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = testing_support::readTextFile(errPath);
        return result;
    }

    // The mean colour of each cell of a grid over a PNG, for comparing pictures drawn at
    // different sizes.
    static std::vector<double> cellMeans(const std::string& png, int columns, int rows, int& width,
                                         int& height) {
        std::vector<double> means;
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return means;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        width = rgba->w;
        height = rgba->h;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                double sum[3] = {0, 0, 0};
                long count = 0;
                const int x0 = column * rgba->w / columns, x1 = (column + 1) * rgba->w / columns;
                const int y0 = row * rgba->h / rows, y1 = (row + 1) * rgba->h / rows;
                const int step = std::max(1, (x1 - x0) / 40);
                for (int y = y0; y < y1; y += step) {
                    const Uint8* line = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
                    for (int x = x0; x < x1; x += step) {
                        for (int c = 0; c < 3; ++c) sum[c] += line[4 * x + c];
                        ++count;
                    }
                }
                for (double s : sum) means.push_back(count ? s / count : 0);
            }
        }
        SDL_FreeSurface(rgba);
        return means;
    }

    std::string dir;
    std::string profile;

private:
    std::unique_ptr<testing_support::TempDir> m_dir;
};

TEST_F(HostHardening, LargeScalesDrawTheSamePictureAsScaleOne) {
    // Frame 30: the first screen is up. Scale 5.5 drew a tall atlas's frames through an
    // overflow in SDL's software renderer and crashed.
    RunResult small = run({"--headless", "--frames", "30", "--screenshot", dir + "/one.png"});
    ASSERT_EQ(small.exitCode, 0) << small.errors;
    RunResult large =
        run({"--headless", "--frames", "30", "--scale", "5.5", "--screenshot", dir + "/large.png"});
    ASSERT_EQ(large.exitCode, 0) << large.errors;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<double> one = cellMeans(dir + "/one.png", 8, 14, w1, h1);
    const std::vector<double> big = cellMeans(dir + "/large.png", 8, 14, w2, h2);
    EXPECT_EQ(w1, 640);
    EXPECT_EQ(h1, 1136);
    EXPECT_EQ(w2, 3520);
    EXPECT_EQ(h2, 6248);
    ASSERT_EQ(one.size(), big.size());
    int differing = 0;
    for (std::size_t i = 0; i < one.size(); ++i) differing += std::abs(one[i] - big[i]) > 16 ? 1 : 0;
    EXPECT_EQ(differing, 0) << "of " << one.size() << " cell channels, compared with scale 1";
}

TEST_F(HostHardening, OtherLargeShapesDrawAndTooLargeOnesAreABadCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"--size", "4000x4000"}, 0},  {{"--scale", "7"}, 0},
        {{"--scale", "16"}, 2},                                       // 10240 x 18176 pixels
        {{"--size", "20000x1000"}, 2}, {{"--size", "8000x9000"}, 2},  // each side fits, the total does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult result = run(args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        if (c.exitCode == 2) {
            EXPECT_NE(result.errors.find("pixels"), std::string::npos) << result.errors;
        }
    }
}

TEST_F(HostHardening, AFolderThatIsNoBuiltDataPackStopsTheStartSayingWhatIsMissing) {
    fs::create_directories(dir + "/empty");
    const std::string sources = fs::path(STARFALL_TEST_DIR).parent_path().string() + "/data";
    for (const std::string& pack : {dir + "/empty", sources, std::string("/etc")}) {
        SCOPED_TRACE(pack);
        RunResult result = run({"--data", pack, "--headless", "--frames", "1"});
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_NE(result.errors.find("is not a built data pack: it has no "), std::string::npos)
            << result.errors;
        EXPECT_NE(result.errors.find("--target data_pack"), std::string::npos) << result.errors;
    }
}

TEST_F(HostHardening, AWindowWithoutADisplayStopsInsteadOfRunningUnseen) {
    for (const char* driver : {"", "offscreen", "dummy"}) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + driver);
        RunSetup setup;
        setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
        if (*driver) setup.set = {{"SDL_VIDEODRIVER", driver}};
        setup.seconds = 20;
        RunResult result = run({"--mute"}, setup);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_NE(result.errors.find("--headless"), std::string::npos) << result.errors;
    }
}

TEST_F(HostHardening, AnEndlessScriptIsABadScriptNotAHang) {
    RunSetup setup;
    setup.seconds = 20;
    RunResult result = run({"--headless", "--script", "/dev/zero"}, setup);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 2) << result.errors;
    std::ofstream(dir + "/late.txt") << "1 tap 320 480\n1e9 tap 320 480\n";
    result = run({"--headless", "--script", dir + "/late.txt"}, setup);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 2) << result.errors;
    EXPECT_NE(result.errors.find("late.txt:2:"), std::string::npos) << result.errors;
}

TEST_F(HostHardening, AProfileFileThatCannotBeWrittenStopsTheStart) {
    ASSERT_EQ(run({"--headless", "--frames", "1"}).exitCode, 0);
    ASSERT_TRUE(fs::exists(profile));
    fs::permissions(dir, fs::perms::all);
    ASSERT_EQ(chmod(profile.c_str(), 0444), 0);
    RunSetup setup;
    // Root writes a read-only file anyway, through its power to override file modes. The
    // game keeps running as root (an ordinary user might not reach the binary: a clone in a
    // folder only its owner can enter) but without that power, which is dropped from the
    // bounding set so the game does not get it back when it is started.
    setup.beforeExec = [] {
        return geteuid() != 0 || prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0;
    };
    RunResult result = run({"--headless", "--frames", "1"}, setup);
    ASSERT_NE(result.exitCode, 99) << "could not drop the power to override file modes";
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_NE(result.errors.find("read-only"), std::string::npos) << result.errors;
}

// A pack file that is there but cannot be read would start a game with an empty map or no
// pictures. As root the game runs without the powers to override file modes, as above.
TEST_F(HostHardening, APackFileThatCannotBeReadStopsTheStartNamingIt) {
    for (const std::string file : {"level/levelPoint.xml", "ItemRes.png"}) {
        SCOPED_TRACE(file);
        const std::string pack = dir + "/pack-" + fs::path(file).stem().string();
        fs::create_directories(pack);
        for (const auto& entry : fs::recursive_directory_iterator(testing_support::dataDir())) {
            const fs::path relative = fs::relative(entry.path(), testing_support::dataDir());
            if (entry.is_directory()) {
                fs::create_directories(pack / relative);
            } else if (relative == file) {
                fs::copy_file(entry.path(), pack / relative);  // its own copy, to take its modes away
            } else {
                fs::create_symlink(entry.path(), pack / relative);
            }
        }
        ASSERT_EQ(chmod((pack + "/" + file).c_str(), 0), 0);
        RunSetup setup;
        setup.beforeExec = [] {
            return geteuid() != 0 || (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
                                      prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0);
        };
        RunResult result = run({"--data", pack, "--headless", "--frames", "1"}, setup);
        ASSERT_NE(result.exitCode, 99) << "could not drop the powers to override file modes";
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_NE(result.errors.find(pack + "/" + file + "' cannot be read: Permission denied"),
                  std::string::npos)
            << result.errors;
    }
}

TEST_F(HostHardening, ASecondCopyOnAProfileInUseSaysSoAndStops) {
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    ASSERT_TRUE(store.open(profile));  // this process plays the first copy
    RunResult second = run({"--headless", "--frames", "1"});
    EXPECT_EQ(second.exitCode, 1) << second.errors;
    EXPECT_NE(second.errors.find("in use by another copy of the game (process " + std::to_string(getpid())),
              std::string::npos)
        << second.errors;
    store.close();
    RunResult after = run({"--headless", "--frames", "1"});
    EXPECT_EQ(after.exitCode, 0) << after.errors;
}

// A file-size limit stands in for a disk that is full while the game plays: the store's
// log is left a little past the limit (SQLite's shared-memory file needs 32 KB, so the
// limit cannot be lower), and the first-start values the game saves cannot be written.
TEST_F(HostHardening, ProgressThatCouldNotBeSavedByTheEndIsExitOne) {
    pid_t child = fork();
    if (child == 0) {
        platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
        if (!store.open(profile)) _exit(1);
        for (int i = 0; i < 9; ++i) {
            store.setIntegerForKey("padding" + std::to_string(i), i);
            if (!store.flush()) _exit(2);
        }
        _exit(0);  // without closing: the log keeps its frames
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(profile + "-wal"), 32768u);

    RunSetup full;
    full.beforeExec = [] {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        const rlimit limit{32768, 32768};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    RunResult result = run({"--headless", "--frames", "30"}, full);
    EXPECT_EQ(result.exitCode, 1) << result.errors;
    EXPECT_NE(result.errors.find("could not save everything to the profile"), std::string::npos)
        << result.errors;

    // With room again the same profile opens as it was and takes the values.
    RunResult after = run({"--headless", "--frames", "30"});
    EXPECT_EQ(after.exitCode, 0) << after.errors;
}

}  // namespace
