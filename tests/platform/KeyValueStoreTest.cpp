#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "support/PlatformTest.h"

namespace {

namespace fs = std::filesystem;
using platform::KeyValueStore;
using platform::LogCapture;
using platform::LogLevel;

// A file that cannot be opened reads as an empty string, because the failed stream is already at
// its end.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Opening truncates any existing file, and the temporary stream is closed at the end of the
    // statement, so the bytes are in the file before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

class KeyValueStoreTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Only the path is built here. The profile directory does not exist yet, so open() has to
        // create it.
        path = tempDir() + "/profile/store.sqlite";
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    // A failed assertion in here returns from this helper only; the calling test carries on.
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(path));
    }
    // Runs `body` in a child process that reports progress through a pipe, and kills it
    // with SIGKILL once `readUntil` accepts what was reported so far.
    void runAndKill(const std::function<void(int fd)>& body, const std::function<bool(int last)>& readUntil) {
        store().close();  // the child must not share an open connection
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child keeps the write end only, and the parent below keeps the read end only.
            close(fds[0]);
            body(fds[1]);
            // The child must never return into the test runner. It waits here for the signal, so
            // no destructor or close() gets a chance to flush the pending values.
            for (;;) pause();
        }
        // While the parent held a write end itself, read() would never see end of file, and a
        // child that died early would hang the test.
        close(fds[1]);
        // The predicate first sees 0, before anything is reported. Reading stops at the first
        // accepted value, so the child may already be further on than `last` says.
        int last = 0, value = 0;
        while (!readUntil(last) && read(fds[0], &value, sizeof value) == sizeof value) last = value;
        // SIGKILL cannot be caught, so the child runs no cleanup. If it has already exited, the
        // signal changes nothing and its exit status is still there to collect.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting also guarantees that the child and its file locks are gone before the test opens
        // the store.
        waitpid(child, &status, 0);
        close(fds[0]);
        // An _exit() code from the body ends up here as a normal exit and fails the check.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended early with status " << status;
        ASSERT_TRUE(readUntil(last)) << "the child stopped reporting at " << last;
        // Assigned last because a predicate may compare against the previous value. Set any
        // earlier, `last >= lastReported + killAfter` would be false in the check above.
        lastReported = last;
    }
    std::string path;
    int lastReported = 0;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadTheirDefaults) {
    ASSERT_TRUE(store().open(path));
    EXPECT_FALSE(store().hasKey("Life"));
    EXPECT_EQ(store().getIntegerForKey("Life", -1), -1);
    EXPECT_EQ(store().getIntegerForKey("Life"), 0);
    EXPECT_TRUE(store().getBoolForKey("isExisted", true));
    EXPECT_FALSE(store().getBoolForKey("isExisted"));
    // A stored 0 equals the implicit default, so only hasKey() or a different default can tell it
    // from an absent key.
    store().setIntegerForKey("Life", 0);
    EXPECT_TRUE(store().hasKey("Life"));
    EXPECT_EQ(store().getIntegerForKey("Life", -1), 0);
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveReopening) {
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"GOLD", 150},          {"Life", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"LEVEL0", -1},
                 {"it's \"quoted\"", 7}, {"", 3}};
    ASSERT_TRUE(store().open(path));
    EXPECT_TRUE(fs::is_directory(tempDir() + "/profile"));
    // The complement differs from the value for every int (150 gives -151, INT_MIN gives INT_MAX),
    // so an overwrite that is lost shows up after reopening.
    for (const Case& c : cases) store().setIntegerForKey(c.key, ~c.value);
    store().setBoolForKey("isExisted", true);
    store().setBoolForKey("FirstInGame", false);
    store().setIntegerForKey("deleted", 9);
    ASSERT_TRUE(store().flush());
    // The keys are already in the file by now, so the second flush has to replace and delete
    // entries, not just add them.
    for (const Case& c : cases) store().setIntegerForKey(c.key, c.value);  // overwrites
    store().deleteValueForKey("deleted");
    ASSERT_TRUE(store().flush());

    reopen();
    // 42 is none of the stored values, so a missing key cannot pass. The boolean checks below
    // likewise use the opposite of what was stored as their default.
    for (const Case& c : cases) EXPECT_EQ(store().getIntegerForKey(c.key, 42), c.value) << c.key;
    EXPECT_TRUE(store().getBoolForKey("isExisted", false));
    EXPECT_TRUE(store().hasKey("FirstInGame"));
    EXPECT_FALSE(store().getBoolForKey("FirstInGame", true));
    EXPECT_FALSE(store().hasKey("deleted"));
}

// The browser's store: no write-ahead log (no shared memory there), the same durability.
TEST_F(KeyValueStoreTest, WithARollbackJournalValuesSurviveAndNoLogIsLeftBehind) {
    store().setJournal(KeyValueStore::Journal::Rollback);
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("GOLD", 150);
    ASSERT_TRUE(store().flush());
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-journal")) << "the journal is gone once the commit is made";
    reopen();
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 150);
    store().close();
    store().setJournal(KeyValueStore::Journal::WriteAheadLog);
    // A store made with a rollback journal opens as any other later (and the other way round).
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 150);
    store().setIntegerForKey("GOLD", 151);
    ASSERT_TRUE(store().flush());
    EXPECT_TRUE(fs::exists(path + "-wal"));
}

TEST_F(KeyValueStoreTest, TheWrittenListenerHearsEachFlushThatWroteAndNoOther) {
    int heard = 0;
    store().setWrittenListener([&heard] { ++heard; });
    ASSERT_TRUE(store().open(path));
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(heard, 0) << "nothing to write";
    store().setIntegerForKey("GOLD", 5);
    store().setIntegerForKey("Life", 30);
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(heard, 1) << "one flush, one call";
    store().setIntegerForKey("GOLD", 5);  // unchanged
    EXPECT_TRUE(store().flush());
    store().deleteValueForKey("Life");
    store().close();
    EXPECT_EQ(heard, 2) << "close's flush wrote the deletion";
    store().setIntegerForKey("GOLD", 6);  // in memory: there is no file to copy
    EXPECT_TRUE(store().flush());
    EXPECT_EQ(heard, 2);
}

TEST_F(KeyValueStoreTest, CloseFlushesAndEmptiesTheStore) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("GOLD", 5);
    store().close();
    EXPECT_FALSE(store().isOpen());
    // The memory is empty here, so the 5 read after the next open can only come from the file that
    // close() wrote.
    EXPECT_FALSE(store().hasKey("GOLD"));
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(store().getPath(), path);
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 5);
}

TEST_F(KeyValueStoreTest, WithoutAFileValuesLiveInMemoryOnly) {
    EXPECT_FALSE(store().isOpen());
    store().setIntegerForKey("GOLD", 5);
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 5);
    // With no file open, flush() has nothing to write and still reports success.
    EXPECT_TRUE(store().flush());
    store().close();
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), -1);
}

TEST_F(KeyValueStoreTest, KilledProcessKeepsFlushedValuesAndNoUnflushedOnes) {
    runAndKill(
        [&](int fd) {
            // After the fork this is the child's own copy of the instance; nothing set on it
            // reaches the parent's memory.
            KeyValueStore& child = KeyValueStore::getInstance();
            // _exit() skips exit handlers and static destructors, and the differing codes tell
            // which step failed.
            if (!child.open(path)) _exit(2);
            for (int i = 0; i < 50; ++i) child.setIntegerForKey("LEVEL" + std::to_string(i), 1000 + i);
            child.setIntegerForKey("GOLD", 10);
            if (!child.flush()) _exit(3);
            // Everything from here on is left unflushed: new keys, an overwrite and a deletion.
            // The parent must find none of it, so LEVEL0 still reads 1000 and GOLD still reads 10.
            for (int i = 50; i < 60; ++i) child.setIntegerForKey("LEVEL" + std::to_string(i), 1000 + i);
            child.setIntegerForKey("GOLD", 999);
            child.deleteValueForKey("LEVEL0");
            // Reported only after the unflushed changes are made, so the kill cannot come before
            // them.
            int done = 1;
            if (write(fd, &done, sizeof done) != sizeof done) _exit(4);
        },
        [](int last) { return last == 1; });

    ASSERT_TRUE(store().open(path));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(store().getIntegerForKey("LEVEL" + std::to_string(i), -1), 1000 + i);
    for (int i = 50; i < 60; ++i) EXPECT_FALSE(store().hasKey("LEVEL" + std::to_string(i)));
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 10);
}

// Each flush writes one generation number into every key; a kill that lands in the middle
// of a flush must leave one whole generation, never a mix, and never less than the child
// had been told was written.
TEST_F(KeyValueStoreTest, KillDuringFlushLeavesOneWholeGeneration) {
    constexpr int kKeys = 20;
    // In the first round the child writes generations 1, 2, 3 and so on, and is killed once 2 has
    // been read. The file may then hold 2 or something later, as the child keeps flushing until
    // the signal lands.
    for (int killAfter : {2, 3, 5, 8, 13, 21}) {
        runAndKill(
            [&](int fd) {
                KeyValueStore& child = KeyValueStore::getInstance();
                if (!child.open(path)) _exit(2);
                // Continuing from the stored generation keeps the numbers rising from one round to
                // the next, which the kill condition relies on.
                int start = child.getIntegerForKey("key0", 0);
                for (int generation = start + 1;; ++generation) {
                    for (int k = 0; k < kKeys; ++k)
                        child.setIntegerForKey("key" + std::to_string(k), generation);
                    if (!child.flush()) _exit(3);
                    // Sent only after a successful flush, so a reported generation is already in
                    // the file.
                    if (write(fd, &generation, sizeof generation) != sizeof generation) _exit(4);
                }
            },
            [&](int last) { return last >= lastReported + killAfter; });

        ASSERT_TRUE(store().open(path));
        int generation = store().getIntegerForKey("key0", -1);
        EXPECT_GE(generation, lastReported);
        for (int k = 1; k < kKeys; ++k) {
            EXPECT_EQ(store().getIntegerForKey("key" + std::to_string(k), -1), generation) << "key" << k;
        }
        // The file can be ahead of the last report. Taking its generation as the new base makes
        // the next child complete exactly killAfter further flushes before the parent accepts.
        lastReported = generation;
        store().close();
    }
}

// The bytes are the same on every call, so a test can compare against a second call. They start
// with 17 and 148, which is not how an SQLite file begins, and repeat every 256 bytes.
std::string garbageBytes() {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 17) & 0xff));
    return bytes;
}

void makeDatabase(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, UnreadableFilesAreKeptAsideAndAFreshStoreStarts) {
    // Each case writes one kind of bad file to the given path. The truncated header passes its
    // length of 19 explicitly because the text contains NUL bytes that would otherwise end it.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"garbage bytes", [](const std::string& file) { writeBytes(file, garbageBytes()); }},
        {"a truncated header",
         [](const std::string& file) { writeBytes(file, std::string("SQLite format 3\0\x10\x00\x01", 19)); }},
        {"a database of another layout",
         [](const std::string& file) {
             // This is a valid database that SQLite opens without complaint; only its columns are
             // not the store's.
             makeDatabase(file,
                          "CREATE TABLE kv (name TEXT, amount INTEGER); INSERT INTO kv VALUES ('a', 1);");
         }},
        {"a store cut short",
         [](const std::string& file) {
             KeyValueStore& full = KeyValueStore::getInstance();
             ASSERT_TRUE(full.open(file));
             for (int i = 0; i < 400; ++i) full.setIntegerForKey("LEVEL" + std::to_string(i), i);
             // Closed before the file is cut, so the bytes are complete and the shared instance is
             // free for the test's own open().
             full.close();
             std::string bytes = readBytes(file);
             // Makes sure that keeping 6000 bytes really drops part of the file while its header
             // stays intact.
             ASSERT_GT(bytes.size(), 8192u);
             writeBytes(file, bytes.substr(0, 6000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the directory frees the .corrupt-1 name again, which every case expects to be
        // used.
        fs::remove_all(tempDir() + "/profile");
        fs::create_directories(tempDir() + "/profile");
        c.make(path);
        // Read before open(), which moves the file away from this path.
        std::string original = readBytes(path);
        {
            LogCapture log;
            ASSERT_TRUE(store().open(path));
            EXPECT_EQ(log.count("not a readable store", LogLevel::Error), 1);
            EXPECT_EQ(log.count("", LogLevel::Warning), 1);
        }
        EXPECT_EQ(readBytes(path + ".corrupt-1"), original);
        // Nothing is salvaged: "a" comes from the foreign table and LEVEL0 from the shortened
        // store.
        EXPECT_FALSE(store().hasKey("a"));
        EXPECT_FALSE(store().hasKey("LEVEL0"));
        store().setIntegerForKey("GOLD", 77);
        ASSERT_TRUE(store().flush());
        // The second capture shows that the replacement file reopens as an ordinary store.
        LogCapture log;
        reopen();
        EXPECT_EQ(log.count("", LogLevel::Warning), 0);
        EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 77);
        store().close();
    }
}

// What a power cut leaves while SQLite restarts its log: a checkpointed store and a log whose
// header is garbage. SQLite reads the main file and ignores such a log; so does the store.
TEST_F(KeyValueStoreTest, ATornLogHeaderKeepsTheMainFileAndSetsAsideOnlyTheLog) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("GOLD", 777);
    for (int i = 0; i < 3; ++i) store().setIntegerForKey("LEVEL" + std::to_string(i), 9000);
    ASSERT_TRUE(store().close());  // the last connection checkpoints
    std::string torn = garbageBytes().substr(0, 32);
    torn.resize(32 + 4064, '\0');
    writeBytes(path + "-wal", torn);

    LogCapture log;
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(log.count("damaged header", LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("kept the log as \"" + path + ".corrupt-1-wal\""));
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 777);
    EXPECT_EQ(store().getIntegerForKey("LEVEL2", -1), 9000);
    EXPECT_EQ(readBytes(path + ".corrupt-1-wal"), torn);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1")) << "the main file stays where it is";
    store().setIntegerForKey("GOLD", 778);
    ASSERT_TRUE(store().close());
    reopen();
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 778);
    EXPECT_EQ(readBytes(path + ".corrupt-1-wal"), torn);
}

TEST_F(KeyValueStoreTest, SixtyFourBitValuesSurviveAndReadAsTheNearestInt) {
    ASSERT_TRUE(store().open(path));
    store().setInteger64ForKey("AddLifeTime", int64_t{1} << 33);
    store().setInteger64ForKey("low", INT64_MIN);
    store().setIntegerForKey("old", 2147483000);  // a time stored in 32 bits
    ASSERT_TRUE(store().flush());
    reopen();
    EXPECT_EQ(store().getInteger64ForKey("AddLifeTime", 0), int64_t{1} << 33);
    EXPECT_EQ(store().getIntegerForKey("AddLifeTime", 0), INT_MAX);
    EXPECT_EQ(store().getIntegerForKey("low", 0), INT_MIN);
    EXPECT_EQ(store().getInteger64ForKey("old", 0), 2147483000);
}

// A hand edit (sqlite3 on the file) can put text where a number belongs.
TEST_F(KeyValueStoreTest, AValueThatIsNoWholeNumberIsPresentButReadsAsItsDefault) {
    ASSERT_TRUE(store().open(path));
    store().setIntegerForKey("isExisted", 1);
    store().setIntegerForKey("GOLD", 5);
    ASSERT_TRUE(store().close());
    makeDatabase(path,
                 "UPDATE kv SET value = 'yes' WHERE key = 'isExisted';"
                 "UPDATE kv SET value = 2.5 WHERE key = 'GOLD';");
    LogCapture log;
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(log.count("other than a whole number", LogLevel::Warning), 2);
    EXPECT_TRUE(store().hasKey("isExisted"));
    EXPECT_EQ(store().getIntegerForKey("isExisted", -7), -7);
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), -1);
    EXPECT_TRUE(store().keysStartingWith("GOLD").empty());
    store().setIntegerForKey("GOLD", 6);
    ASSERT_TRUE(store().flush());
    reopen();
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 6);
    EXPECT_EQ(log.count("other than a whole number", LogLevel::Warning), 3) << "only isExisted is still odd";
}

TEST_F(KeyValueStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
    ASSERT_TRUE(fs::create_directories(tempDir() + "/profile"));
    // The first name is taken, so the new copy must get the next number and this one must keep its
    // content.
    writeBytes(path + ".corrupt-1", "first");
    writeBytes(path, garbageBytes());
    LogCapture log;
    ASSERT_TRUE(store().open(path));
    EXPECT_EQ(readBytes(path + ".corrupt-1"), "first");
    EXPECT_EQ(readBytes(path + ".corrupt-2"), garbageBytes());
    EXPECT_TRUE(log.contains(path + ".corrupt-2"));
}

TEST_F(KeyValueStoreTest, AnUnusablePathFallsBackToMemoryAndSaysSo) {
    std::string blocker = tempDir() + "/plain-file";
    writeBytes(blocker, "not a directory");
    std::string directory = tempDir() + "/a-directory";
    fs::create_directories(directory);
    // The first path needs a directory where a plain file stands, the second is itself a
    // directory, and the third is empty.
    for (const std::string& unusable : {blocker + "/store.sqlite", directory, std::string()}) {
        SCOPED_TRACE(unusable);
        LogCapture log;
        EXPECT_FALSE(store().open(unusable));
        EXPECT_FALSE(store().isOpen());
        EXPECT_EQ(log.count("memory", LogLevel::Error), 1);
        store().setIntegerForKey("GOLD", 3);
        EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 3);
        // Drops the value held in memory, so the next path starts from an empty store.
        store().close();
    }
    // Unlike a damaged file, a directory at the path is not renamed, and the blocking file keeps
    // its content.
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_FALSE(fs::exists(directory + ".corrupt-1"));
    EXPECT_EQ(readBytes(blocker), "not a directory");
}

}  // namespace
