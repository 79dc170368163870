// The profile against what a player's machine does to it: kills at any moment, a main file
// found empty or a write-ahead log with a damaged header after a kill, a file that cannot be
// written, a disk that fills up, and a second copy of the game on the same profile.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "support/PlatformTest.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::LogCapture;
using platform::LogLevel;

constexpr int kSlots = 10;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `body` in a child process and returns its exit status (-1: killed by a signal).
int runChild(const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: from here on, an unprivileged user, so file modes hold even when the tests
// run as root. False when that cannot be arranged.
bool dropPrivileges() {
    if (geteuid() != 0) return true;
    return setgid(65534) == 0 && setuid(65534) == 0;
}

class KeyValueStoreHardeningTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path = tempDir() + "/profile.sqlite";
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }

    // A child flushes generation after generation (each one "count" = n and slot n % 10 = n)
    // and reports each flushed n; it is killed `killAfterMs` after it started, or once it
    // has reported `atLeast` generations if that takes longer. Returns the last generation
    // it reported.
    int flushUntilKilled(int killAfterMs, int atLeast = 0) {
        store().close();  // the child must not share an open connection
        int fds[2];
        if (pipe(fds) != 0) return -1;
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            KeyValueStore& s = KeyValueStore::getInstance();
            if (!s.open(path)) _exit(2);
            for (int n = s.getIntegerForKey("count", 0) + 1;; ++n) {
                s.setIntegerForKey("count", n);
                s.setIntegerForKey("slot" + std::to_string(n % kSlots), n);
                if (!s.flush()) _exit(3);
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(4);
            }
        }
        close(fds[1]);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
        int last = 0, value = 0, reports = 0;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0 && reports >= atLeast) break;
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, left > 0 ? static_cast<int>(left) : 1000) <= 0) {
                if (left <= 0) break;  // a silent child: let the checks below say so
                continue;
            }
            if (read(fds[0], &value, sizeof value) != sizeof value) break;
            last = value;
            ++reports;
        }
        kill(child, SIGKILL);
        // What was reported before the kill landed still counts.
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
        return last;
    }

    // A store whose recent commits are only in its write-ahead log: written by a process
    // that was killed before it could checkpoint.
    void leaveCommitsInTheLog() {
        ASSERT_GE(flushUntilKilled(50, 20), 20);
        ASSERT_GT(fs::file_size(path + "-wal"), 32u);
    }

    std::vector<std::string> keptAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::string path;
};

TEST_F(KeyValueStoreHardeningTest, AKillAtAnyMomentKeepsEveryValueReportedFlushed) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterMs(1, 60);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int reported = flushUntilKilled(killAfterMs(random));
        LogCapture log;
        ASSERT_TRUE(store().open(path));
        EXPECT_EQ(log.count("", LogLevel::Warning), 0) << "a good store after a kill is opened as it is";
        const int count = store().getIntegerForKey("count", 0);
        EXPECT_GE(count, reported);
        // Each slot holds the latest generation that wrote it: the flushes are whole.
        for (int slot = 0; slot < kSlots && count >= kSlots; ++slot) {
            const int expected = count - ((count - slot) % kSlots + kSlots) % kSlots;
            EXPECT_EQ(store().getIntegerForKey("slot" + std::to_string(slot), -1), expected)
                << "slot " << slot;
        }
        store().close();
    }
    EXPECT_TRUE(keptAside().empty());
}

// Before SQLite opens them: it would drop the log, and with it every commit since the last
// checkpoint, without a word.
TEST_F(KeyValueStoreHardeningTest, AStoreWhoseLogWouldBeDiscardedIsKeptAsideByteForByte) {
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> damage;
        const char* logged;
    } cases[] = {
        {"the main file found empty", [](const std::string& file) { fs::resize_file(file, 0); }, "empty"},
        {"the main file gone", [](const std::string& file) { fs::remove(file); }, "missing"},
        {"the log's checksum broken",
         [](const std::string& file) {
             std::fstream wal(file + "-wal", std::ios::in | std::ios::out | std::ios::binary);
             wal.seekp(25);
             wal.put('\x5a');
         },
         "damaged header"},
        {"the log's magic broken",
         [](const std::string& file) {
             std::fstream wal(file + "-wal", std::ios::in | std::ios::out | std::ios::binary);
             wal.put('\0');
         },
         "damaged header"},
        {"the log cut inside its header", [](const std::string& file) { fs::resize_file(file + "-wal", 20); },
         "damaged header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(tempDir());
        fs::create_directories(tempDir());
        leaveCommitsInTheLog();
        c.damage(path);
        const bool hadMain = fs::exists(path);
        const std::string main = hadMain ? readBytes(path) : "";
        const std::string wal = readBytes(path + "-wal");

        LogCapture log;
        ASSERT_TRUE(store().open(path));
        EXPECT_EQ(log.count(c.logged, LogLevel::Error), 1);
        EXPECT_EQ(log.count("kept it as", LogLevel::Error), 1);
        EXPECT_FALSE(store().hasKey("count")) << "a fresh store starts";
        store().setIntegerForKey("fresh", 1);
        ASSERT_TRUE(store().close());

        EXPECT_EQ(readBytes(path + ".corrupt-1-wal"), wal);
        EXPECT_EQ(fs::exists(path + ".corrupt-1"), hadMain);
        if (hadMain) {
            EXPECT_EQ(readBytes(path + ".corrupt-1"), main);
        }
    }
}

TEST_F(KeyValueStoreHardeningTest, AFileThatCannotBeWrittenIsNotOpened) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("GOLD", 7);
    ASSERT_TRUE(store().close());
    fs::permissions(tempDir(), fs::perms::all);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string before = readBytes(path);

    // 0: refused with the reason; 1: it opened; 2: could not become an ordinary user.
    const int outcome = runChild([&] {
        if (!dropPrivileges()) return 2;
        LogCapture log;
        KeyValueStore& s = KeyValueStore::getInstance();
        if (s.open(path)) return 1;
        return s.getOpenError().find("read-only") != std::string::npos && log.count("read-only") == 1 ? 0 : 3;
    });
    if (outcome == 2) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(readBytes(path), before);
    EXPECT_TRUE(keptAside().empty()) << "a read-only store is not damaged";
}

// A small file-size limit stands in for a full disk.
TEST_F(KeyValueStoreHardeningTest, AFullDiskKeepsChangesPendingWarnsOnceAndSavesWhenThereIsRoom) {
    const int outcome = runChild([&] {
        signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead of ending the process
        KeyValueStore& s = KeyValueStore::getInstance();
        if (!s.open(path)) return 10;
        s.setIntegerForKey("before", 1);
        if (!s.flush()) return 11;
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit saved = limit;
        limit.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 12;
        LogCapture log;
        const std::string padding(200, 'x');
        bool failed = false;
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < 200; ++i) s.setIntegerForKey(padding + std::to_string(round * 200 + i), i);
            failed = !s.flush() || failed;
        }
        if (!failed) return 13;
        if (!s.hasUnsavedChanges()) return 14;
        if (log.count("flush", LogLevel::Error) != 1) return 15;
        if (setrlimit(RLIMIT_FSIZE, &saved) != 0) return 16;
        if (!s.flush() || s.hasUnsavedChanges()) return 17;
        if (log.count("saved again") != 1) return 18;
        // Full again at the end: close says that something was lost.
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path) + fs::file_size(path + "-wal"));
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 19;
        for (int i = 0; i < 400; ++i) s.setIntegerForKey(padding + "late" + std::to_string(i), i);
        if (s.close()) return 20;
        return 0;
    });
    EXPECT_EQ(outcome, 0);
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("before", -1), 1);
    EXPECT_EQ(store().getIntegerForKey(std::string(200, 'x') + "999", -1), 199);
    EXPECT_FALSE(store().hasKey(std::string(200, 'x') + "late0"));
}

TEST_F(KeyValueStoreHardeningTest, ASecondProcessIsRefusedWhileTheProfileIsOpenAndAdmittedAfter) {
    store().close();
    int go[2], answer[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(answer), 0);
    // Forked before the parent opens the store, so the second copy shares nothing with it.
    pid_t child = fork();
    if (child == 0) {
        KeyValueStore& s = KeyValueStore::getInstance();
        for (int attempt = 0; attempt < 2; ++attempt) {
            char token = 0;
            if (read(go[0], &token, 1) != 1) _exit(2);
            LogCapture log;
            // 1: opened; 0: refused, naming the other copy's process; 2: refused otherwise.
            char result = 1;
            if (!s.open(path)) {
                const std::string why = s.getOpenError();
                result = why.find("in use by another copy") != std::string::npos &&
                                 why.find(std::to_string(getppid())) != std::string::npos
                             ? 0
                             : 2;
            } else {
                result = s.getIntegerForKey("GOLD", -1) == 5 ? 1 : 3;
                s.close();
            }
            if (write(answer[1], &result, 1) != 1) _exit(2);
        }
        _exit(0);
    }
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("GOLD", 5);
    ASSERT_TRUE(store().flush());
    char result = -1;
    ASSERT_EQ(write(go[1], "x", 1), 1);
    ASSERT_EQ(read(answer[0], &result, 1), 1);
    EXPECT_EQ(result, 0) << "while the profile is open elsewhere";
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 5);
    ASSERT_TRUE(store().close());
    ASSERT_EQ(write(go[1], "x", 1), 1);
    ASSERT_EQ(read(answer[0], &result, 1), 1);
    EXPECT_EQ(result, 1) << "once it is closed";
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {go[0], go[1], answer[0], answer[1]}) close(fd);
}

}  // namespace
