// The real starfall binary on profiles as a player's machine leaves them: a log torn by a
// power cut, a clock past 2038, a level passed out of order (--level), hand edits. Each
// profile is written here with SQLite itself, the game runs headless on it, and the profile
// is read back afterwards.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, int64_t>>;

constexpr int64_t kClock = 1'700'000'000;

class ProfileSurvival : public testing_support::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(expectDataPack());
        profile = dir + "/profile.sqlite";
    }

    // A profile as the game writes it (WAL mode, the "kv" table), checkpointed and closed.
    void writeProfile(const Values& values) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(profile.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL;"
                               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                               "WITHOUT ROWID;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const auto& [key, value] : values) execute(db, key, value);
        sqlite3_close(db);
        ASSERT_FALSE(fs::exists(profile + "-wal")) << "closing checkpoints the log away";
    }
    static void execute(sqlite3* db, const std::string& key, int64_t value) {
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv VALUES (?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, value);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    // A profile of an earlier run: lives full, no items, `gold`, and `extra` on top.
    void writeEarlierProfile(int64_t gold, const Values& extra = {}) {
        Values values = {
            {"isExisted", 1}, {"FirstInGame", 1}, {"Life", 30}, {"AddLifeTime", kClock}, {"GOLD", gold}};
        for (int i = 1; i <= 5; ++i) values.emplace_back("ITEM" + std::to_string(i), 0);
        values.insert(values.end(), extra.begin(), extra.end());
        writeProfile(values);
    }

    // The profile's values after the run, read as the next start of the game reads them.
    std::map<std::string, int64_t> readProfile() {
        platform::LogCapture quiet(true);  // what the store says of the files is the game's to say
        platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
        std::map<std::string, int64_t> values;
        EXPECT_TRUE(store.open(profile)) << store.getOpenError();
        for (const char* key : {"GOLD", "Life", "AddLifeTime", "LEVEL0", "LEVEL1", "LEVEL2"}) {
            if (store.hasKey(key)) values[key] = store.getInteger64ForKey(key, -1);
        }
        store.close();
        return values;
    }

    int runHeadless(const std::string& args, const std::string& pack = "") {
        return runGame("--headless " + args, pack);
    }

    // The built pack with level `level` made passable by one tap: level 0's own layout (its
    // fixed column of three at cell (4, 4)) with its target the three pieces that tap clears.
    std::string packWithATapLevel(int level) {
        std::string levels = readFile(testing_support::dataDir() + "/level/levelPoint.xml");
        const std::string first = "<key>level0</key>", next = "<key>level1</key>";
        const std::size_t from = levels.find(first), to = levels.find(next);
        EXPECT_NE(from, std::string::npos);
        EXPECT_NE(to, std::string::npos);
        std::string tapLevel = levels.substr(from, to - from);
        for (const auto& [key, value] : {std::pair{"MaxStep", "2"}, std::pair{"starScore", "10,20,30"},
                                         std::pair{"DelElement", "3,0,0,0,0,0"}}) {
            const std::size_t at = tapLevel.find(std::string("<key>") + key + "</key>");
            EXPECT_NE(at, std::string::npos) << key;
            const std::size_t open = tapLevel.find("<string>", at), close = tapLevel.find("</string>", at);
            tapLevel.replace(open + 8, close - open - 8, value);
        }
        const std::string name = "<key>level" + std::to_string(level) + "</key>";
        const std::size_t slot = levels.find(name);
        const std::size_t after = levels.find("<key>level" + std::to_string(level + 1) + "</key>");
        EXPECT_NE(slot, std::string::npos);
        EXPECT_NE(after, std::string::npos);
        tapLevel.replace(0, first.size(), name);
        return packWithLevelFile(levels.substr(0, slot) + tapLevel + levels.substr(after));
    }

    std::string profile;
};

// A power cut while SQLite restarts its log leaves a checkpointed profile and a log whose
// header is garbage. SQLite reads every value from the main file; so must the game.
TEST_F(ProfileSurvival, ATornLogHeaderKeepsTheGoldAndTheLevels) {
    writeEarlierProfile(777, {{"LEVEL0", 9000}, {"LEVEL1", 9000}, {"LEVEL2", 9000}});
    std::string torn(32, '\0');
    std::mt19937 random(2038);
    for (char& byte : torn) byte = static_cast<char>(random());
    torn.resize(32 + 4064, '\0');
    std::ofstream(profile + "-wal", std::ios::binary) << torn;

    ASSERT_EQ(runHeadless("--frames 60"), 0) << errors();
    const std::map<std::string, int64_t> values = readProfile();
    EXPECT_EQ(values.count("GOLD") ? values.at("GOLD") : -1, 777);
    for (const char* level : {"LEVEL0", "LEVEL1", "LEVEL2"})
        EXPECT_EQ(values.count(level) ? values.at(level) : -1, 9000) << level;
    EXPECT_NE(errors().find("kept the log as"), std::string::npos) << errors();
    EXPECT_TRUE(fs::exists(profile + ".corrupt-1-wal"));
    EXPECT_FALSE(fs::exists(profile + ".corrupt-1")) << "the main file is the profile still";
}

// Past 2^31 s (2038-01-19 03:14:08) a 32-bit time wraps negative and lives stop coming back.
TEST_F(ProfileSurvival, LivesComeBackPastTwentyThirtyEight) {
    constexpr int64_t kStored = 2'147'483'000;  // before the wrap, as a 32-bit profile holds it
    constexpr int64_t kStart = kStored + 2400;  // past it: four lives' worth of time
    writeProfile({{"isExisted", 1}, {"FirstInGame", 1}, {"Life", 0}, {"AddLifeTime", kStored}, {"GOLD", 0}});

    // Ten minutes of play on the title screen at ten steps a second: one more life.
    ASSERT_EQ(runHeadless("--clock " + std::to_string(kStart) + " --fps 10 --frames 6050"), 0) << errors();
    const std::map<std::string, int64_t> values = readProfile();
    EXPECT_EQ(values.at("Life"), 5);
    EXPECT_GE(values.at("AddLifeTime"), kStart + 600) << "the life clock runs in 64 bits";
}

// `--level N` lets a player pass a level before the ones ahead of it. Its record must load at
// the next start: a later, lower score neither replaces the best nor pays first-pass gold.
TEST_F(ProfileSurvival, ALevelPassedOutOfOrderIsLoadedAndItsBestScoreKept) {
    writeEarlierProfile(100, {{"LEVEL1", 12895}});
    const std::string pack = packWithATapLevel(1);
    ASSERT_EQ(runHeadless("--level 1 --clock " + std::to_string(kClock) + " --seed 1 --report report.txt " +
                              script("6.0 tap 320 516\n16.0 screenshot passed.png\n"),
                          pack),
              0)
        << errors();
    const std::string report = readFile(dir + "/report.txt");
    ASSERT_NE(report.find("targets=1:0"), std::string::npos) << "the level was passed: " << report;

    const std::map<std::string, int64_t> values = readProfile();
    EXPECT_EQ(values.at("LEVEL1"), 12895) << "a best score never goes down";
    EXPECT_EQ(values.at("GOLD"), 100 + 7) << "three stars on a replay pay 7, not a first pass's 15";
    EXPECT_EQ(values.count("LEVEL0"), 0u);
}

// A first-run flag a hand edit made odd (text) is still a profile that exists.
TEST_F(ProfileSurvival, AnOddFirstRunFlagDoesNotStartTheProfileOver) {
    writeEarlierProfile(555, {{"LEVEL0", 4000}});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(profile.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE kv SET value = 'yes' WHERE key = 'isExisted'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    ASSERT_EQ(runHeadless("--frames 60"), 0) << errors();
    const std::map<std::string, int64_t> values = readProfile();
    EXPECT_EQ(values.at("GOLD"), 555);
    EXPECT_EQ(values.at("LEVEL0"), 4000);
}

TEST_F(ProfileSurvival, AClockBeyondWhatItHoldsIsABadCommandLine) {
    for (const char* clock : {"9223372036854775807", "253402300800", "-1"}) {
        SCOPED_TRACE(clock);
        EXPECT_EQ(runHeadless(std::string("--frames 1 --clock ") + clock), 2);
        EXPECT_NE(errors().find("--clock"), std::string::npos) << errors();
    }
    EXPECT_EQ(runHeadless("--frames 1 --clock 253402300799"), 0) << errors();
}

}  // namespace
