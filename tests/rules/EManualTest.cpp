/*
 * Checks how the player's profile is loaded, changed over time and written back. Most tests fill
 * the key-value store, let the first getInstance() load from it, then drive the profile by
 * stepping frames or posting call-back notices and compare its fields with the store. Since
 * loading happens on creation, the store must be filled or opened before that call, and the
 * profile destroyed before another one can be loaded. Tests of what survives a sudden end run the
 * change in a forked child and read its file from the parent.
 */
#include "data/EManual.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "GameSingletons.h"
#include "base/Notices.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/KeyValueStore.h"
#include "support/PlatformTest.h"

namespace {

using platform::KeyValueStore;
using testing_support::PlatformTest;

class EManualTest : public PlatformTest {
protected:
    // The store keeps times as whole seconds in an int, so the start time of the test clock is cut
    // to the same type for comparing.
    static constexpr int kNow = static_cast<int>(kStartTime);

    // The singletons go first, while the platform services they use, such as the notification
    // centre, are still there.
    void TearDown() override {
        destroyGameSingletons();
        PlatformTest::TearDown();
    }

    KeyValueStore& store() { return KeyValueStore::getInstance(); }

    // A profile as an earlier run of the game left it.
    void storeProfile(int lives, int addLifeTime) {
        // This flag marks the store as already set up. Without it the load would count as a first
        // run and write the starting profile over these values.
        store().setBoolForKey("isExisted", true);
        store().setIntegerForKey("Life", lives);
        store().setIntegerForKey("AddLifeTime", addLifeTime);
        store().setIntegerForKey("GOLD", 40);
        // The keys count from 1 and the array from 0, so ITEM5, stored as 5, is read back as
        // m_iItem[4].
        for (int i = 1; i <= 5; ++i) store().setIntegerForKey("ITEM" + std::to_string(i), i);
    }
};

TEST_F(EManualTest, FirstRunStoresTheStartingProfileAndLoadsThirtyLives) {
    EManual* profile = EManual::getInstance();

    EXPECT_TRUE(store().getBoolForKey("isExisted", false));
    // The stored starting value is above the limit, and it is the load that cuts it to 30. The
    // store still holds 99 at this point.
    EXPECT_EQ(store().getIntegerForKey("Life", -1), 99);
    EXPECT_EQ(store().getIntegerForKey("FirstInLevel", -1), kNow);
    EXPECT_EQ(store().getIntegerForKey("AddLifeTime", -1), kNow);
    EXPECT_EQ(profile->m_iLife, 30);
    EXPECT_EQ(profile->m_iGold, 0);
    EXPECT_EQ(profile->m_iAddLifeTime, kNow);
    EXPECT_EQ(profile->m_iFirstInLevel, kNow);
    for (int count : profile->m_iItem) EXPECT_EQ(count, 0);
    EXPECT_TRUE(profile->m_mapLevelScore.empty());
    EXPECT_FALSE(profile->m_bFirstInGame);
    EXPECT_FALSE(profile->m_bFirstExitGame);
}

// `closedSeconds` is how far the stored life clock lies behind the present, negative when it lies
// ahead. `lifeClockAdvance` is counted from that stored clock, not from the present.
struct CatchUpCase {
    const char* name;
    int closedSeconds;
    int livesBefore;
    int livesAfter;
    int lifeClockAdvance;
};

// A life takes 600 s, and the clock moves by whole periods so that the rest is not lost. 85
// minutes are 5100 s: eight periods, 20 + 8 = 28 lives, and the clock moves 4800 s with 300 s
// still to its credit. Three hours are 18 periods, but 25 + 18 is cut to 30 while the clock still
// moves the full 10800 s.
TEST_F(EManualTest, LoadingCatchesUpOnLivesEarnedWhileClosedUpToThirty) {
    const CatchUpCase cases[] = {
        {"1 h 25 min with 20 lives", 85 * 60, 20, 28, 4800},
        {"3 h with 25 lives", 3 * 3600, 25, 30, 3 * 3600},
        {"599 s with 29 lives", 599, 29, 29, 0},
        {"no time with more than 30 lives", 0, 45, 30, 0},
        // Set back by 65 min: no lives lost, and the clock comes back by whole periods so the
        // next life is due in 15 min rather than only once the wall clock has caught up.
        {"a life clock ahead of the wall clock", -3900, 20, 20, -3600},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().close();
        storeProfile(c.livesBefore, kNow - c.closedSeconds);

        EManual* profile = EManual::getInstance();
        EXPECT_EQ(profile->m_iLife, c.livesAfter);
        EXPECT_EQ(profile->m_iAddLifeTime, kNow - c.closedSeconds + c.lifeClockAdvance);
        EXPECT_EQ(profile->m_iGold, 40);
        EXPECT_EQ(profile->m_iItem[4], 5);
        // Makes the next case create a new profile, and so load again, instead of getting this one
        // back.
        EManual::destroyInstance();
    }
}

// LEVEL2 is missing, so loading stops there and the score stored for LEVEL3 is not picked up.
TEST_F(EManualTest, LevelScoresAreLoadedUpToTheFirstLevelWithoutOne) {
    storeProfile(30, kNow);
    store().setIntegerForKey("LEVEL0", 1500);
    store().setIntegerForKey("LEVEL1", 900);
    store().setIntegerForKey("LEVEL3", 700);

    EManual* profile = EManual::getInstance();
    EXPECT_EQ(profile->m_mapLevelScore, (std::map<int, int>{{0, 1500}, {1, 900}}));
}

TEST_F(EManualTest, RunningGameAddsALifeAtTheFirstTickAfterSixHundredSeconds) {
    storeProfile(29, kNow - 599);
    EManual* profile = EManual::getInstance();
    profile->open();
    ASSERT_EQ(profile->m_iLife, 29);

    stepFrames(30);  // half a second: no tick yet
    EXPECT_EQ(profile->m_iLife, 29);
    EXPECT_EQ(profile->m_iAddLifeTime, kNow - 599);

    // Ticks come about once a second; the first one at or after 600 s adds the life and
    // restarts the clock at that moment.
    int frames = 0;
    // The limit of three seconds ends the loop when no life ever comes, so that the assertion
    // after it fails instead of the test hanging.
    while (profile->m_iLife == 29 && frames < 3 * 60) {
        stepFrames(1);
        ++frames;
    }
    ASSERT_EQ(profile->m_iLife, 30);
    const int addedAt = static_cast<int>(platform::Clock::seconds());
    EXPECT_GE(addedAt - (kNow - 599), 600);
    // A load moves the clock by whole periods, but the running game sets it to the moment of the
    // tick, so a tick that comes late delays the next life by as much.
    EXPECT_EQ(profile->m_iAddLifeTime, addedAt);
    EXPECT_EQ(store().getIntegerForKey("Life", -1), 30);
    EXPECT_EQ(store().getIntegerForKey("AddLifeTime", -1), addedAt);

    stepSeconds(590);  // the restarted clock has not run out: no further life, none lost
    EXPECT_EQ(profile->m_iLife, 30);
    EXPECT_EQ(profile->m_iAddLifeTime, addedAt);
}

// The clock has to keep moving while lives are full. If it stood still, the waiting time would
// pile up and a life spent later would be given back at once.
TEST_F(EManualTest, FullLivesStayAtThirtyWhileTheLifeClockFollowsTheTime) {
    storeProfile(30, kNow);
    EManual* profile = EManual::getInstance();
    profile->open();
    int moves = 0;
    int previous = profile->m_iAddLifeTime;
    for (int frame = 0; frame < 20 * 60 * 4; ++frame) {  // 20 minutes at a quarter second
        stepFrames(1, 0.25f);
        ASSERT_EQ(profile->m_iLife, 30);
        // The clock may lag a full period behind, and the two extra seconds allow for the tick
        // that moves it coming late.
        ASSERT_LE(platform::Clock::seconds() - profile->m_iAddLifeTime, 600 + 2);
        if (profile->m_iAddLifeTime != previous) ++moves;
        previous = profile->m_iAddLifeTime;
    }
    EXPECT_EQ(moves, 2);  // at 600 s and at 1200 s
}

// The fields are written directly and nobody calls save(), so the values can reach the store only
// through the ticks within these 1.2 seconds.
TEST_F(EManualTest, ChangesAreSavedByTheSecondTickWithoutAnExplicitSave) {
    EManual* profile = EManual::getInstance();
    profile->open();
    profile->m_iGold = 321;
    profile->m_iItem[1] = 7;
    profile->m_mapLevelScore[0] = 4200;
    stepSeconds(1.2f);
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 321);
    EXPECT_EQ(store().getIntegerForKey("ITEM2", -1), 7);
    EXPECT_EQ(store().getIntegerForKey("LEVEL0", -1), 4200);
}

// Runs `change` in a child process on a profile stored in `file`, then kills the child
// with SIGKILL: nothing but what was already flushed can survive.
void changeAndKill(const std::string& file, void (*change)(EManual*)) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        KeyValueStore::getInstance().open(file);
        // The child starts with a copy of the parent's memory. The parent must therefore not hold
        // a profile yet, or this would return that copy instead of loading from `file`.
        change(EManual::getInstance());
        raise(SIGKILL);
        // Reached only if the signal could not be raised. The child then ends normally, and the
        // parent's check for SIGKILL fails.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(EManualTest, AProcessKilledRightAfterASaveKeepsTheSavedProfile) {
    const std::string file = tempDir() + "/profile.sqlite";
    changeAndKill(file, [](EManual* profile) {
        profile->m_iGold = 777;
        profile->m_iItem[2] = 4;
        profile->m_iLife = 12;
        profile->m_mapLevelScore[0] = 1234;
        profile->save();
        profile->m_iGold = 888;  // changed after the save and never flushed
        KeyValueStore::getInstance().setIntegerForKey("GOLD", 888);
    });

    ASSERT_TRUE(store().open(file));
    EManual* profile = EManual::getInstance();
    EXPECT_EQ(profile->m_iGold, 777);
    EXPECT_EQ(profile->m_iItem[2], 4);
    // Stays at 12 because the first run in the child set the life clock to the same test time the
    // parent still has, so no period has passed.
    EXPECT_EQ(profile->m_iLife, 12);
    EXPECT_EQ(profile->m_mapLevelScore, (std::map<int, int>{{0, 1234}}));
}

// The member pointer lets one loop check either flag. `set` is a plain function pointer because
// changeAndKill takes one, so the lambdas in the table cannot capture anything.
struct FlagCase {
    const char* key;
    void (*set)(EManual*);
    bool EManual::*field;
};

TEST_F(EManualTest, FirstTimeFlagsAreStoredAtOnce) {
    const FlagCase cases[] = {
        {"FirstInGame", [](EManual* profile) { profile->HaveInGame(); }, &EManual::m_bFirstInGame},
        {"FirstExitGame", [](EManual* profile) { profile->HaveExitGame(); }, &EManual::m_bFirstExitGame},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string file = tempDir() + "/" + c.key + ".sqlite";
        // The child calls neither save() nor a tick, so the flag survives only if the setter
        // itself flushes the store.
        changeAndKill(file, c.set);
        ASSERT_TRUE(store().open(file));
        EManual* profile = EManual::getInstance();
        EXPECT_TRUE(profile->*c.field);
        // Closing both the profile and the file gives the child of the next round a clean start.
        EManual::destroyInstance();
        store().close();
    }
}

TEST_F(EManualTest, SaveDoesNotWriteTheFirstTimeFlags) {
    EManual* profile = EManual::getInstance();
    profile->m_bFirstInGame = true;
    profile->m_bFirstExitGame = true;
    profile->save();
    // The default of true tells a stored false from a missing key: the first run must have written
    // false, and save() must have left it alone.
    EXPECT_FALSE(store().getBoolForKey("FirstInGame", true));
    EXPECT_FALSE(store().getBoolForKey("FirstExitGame", true));
}

// Listens for the two notices a reward may cause and keeps their names in the order they arrive,
// so a test can compare them as a list.
class EManualCallBackTest : public EManualTest {
protected:
    void SetUp() override {
        EManualTest::SetUp();
        for (const char* name : {notice::kAddRunStep, notice::kOther}) {
            // A copy of its own for each lambda, since the loop variable changes before the notice
            // arrives.
            std::string recorded = name;
            platform::NotificationCenter::getInstance().addObserver(
                this, name, [this, recorded](platform::Ref*) { m_posted.push_back(recorded); });
        }
    }
    void post(int code) {
        platform::NotificationCenter::getInstance().postNotification(notice::kHostCallBack,
                                                                     platform::Integer::create(code));
    }
    std::vector<std::string> m_posted;
};

struct CallBackCase {
    int code;
    int goldChange;
    int runStepsChange;
    bool videoPendingToggled;
    std::vector<std::string> posted;
};

// Run steps count the steps already used, so -5 gives five back: 12 becomes 7 for code 302. The
// codes 5 and 0 are logged like the others but change nothing.
TEST_F(EManualCallBackTest, RewardCodesChangeTheProfileAndTheRun) {
    const CallBackCase cases[] = {
        {103, 150, 0, true, {}},
        {302, 0, -5, false, {notice::kAddRunStep, notice::kOther}},
        {5, 0, 0, false, {}},
        {0, 0, 0, false, {}},
    };
    // The profile must exist before the first post, because it is the one that answers the
    // call-back notice.
    EManual* profile = EManual::getInstance();
    EGameData* run = EGameData::getInstance();
    for (const CallBackCase& c : cases) {
        SCOPED_TRACE(c.code);
        m_posted.clear();
        profile->m_iGold = 60;
        profile->m_bVideoPending = false;
        run->setRunSteps(12);
        platform::LogCapture log;

        post(c.code);
        EXPECT_EQ(profile->m_iGold, 60 + c.goldChange);
        EXPECT_EQ(run->getRunSteps(), 12 + c.runStepsChange);
        EXPECT_EQ(profile->m_bVideoPending, c.videoPendingToggled);
        EXPECT_EQ(m_posted, c.posted);
        EXPECT_EQ(log.count("switchStateChanged:" + std::to_string(c.code)), 1);
    }
}

TEST_F(EManualCallBackTest, TheVideoPendingFlagTogglesWithEachWatchedVideo) {
    EManual* profile = EManual::getInstance();
    post(103);
    post(103);
    EXPECT_FALSE(profile->m_bVideoPending);
    EXPECT_EQ(profile->m_iGold, 300);
    // No frame has been stepped, so the gold reached the store through the call-back itself and
    // not through a tick.
    EXPECT_EQ(store().getIntegerForKey("GOLD", -1), 300);
}

TEST_F(EManualCallBackTest, ACallBackWithoutACodeIsLoggedAndIgnored) {
    EManual* profile = EManual::getInstance();
    platform::LogCapture log;
    platform::NotificationCenter::getInstance().postNotification(notice::kHostCallBack);
    EXPECT_EQ(log.count("without a code", platform::LogLevel::Error), 1);
    EXPECT_EQ(profile->m_iGold, 0);
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(EManualCallBackTest, ADestroyedProfileNoLongerObservesCallBack) {
    EManual::getInstance();
    EManual::destroyInstance();
    EXPECT_EQ(platform::NotificationCenter::getInstance().observerCount(notice::kHostCallBack), 0);
    post(302);
    EXPECT_TRUE(m_posted.empty());
}

}  // namespace
