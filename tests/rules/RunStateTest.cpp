/*
 * Exercises how a run's score is spent on the level's monsters, and how many steps remain. The
 * tests load a level into the EGameData singleton, set the run score and call getNeedScore, which
 * does more than answer: it can advance m_iNowMonster, lower the kill target and post
 * notifications. The fixture counts the two kinds of notification, so each test can compare the
 * answer with its side effects. Because calls change state, both their number and their order
 * matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Notices.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "support/game/TestLevel.h"

namespace {

class RunState : public testing_support::TestLevelFixture {
protected:
    void SetUp() override {
        TestLevelFixture::SetUp();
        auto& centre = platform::NotificationCenter::getInstance();
        // The tests read the counters straight after getNeedScore without running a frame, so they
        // rely on notifications being delivered during the call that posts them.
        centre.addObserver(this, notice::kChangeMonster, [this](platform::Ref*) { ++changes; });
        centre.addObserver(this, notice::kRefreshLevelPoint, [this](platform::Ref*) { ++refreshes; });
    }
    // Monsters of 300 and 500 points (total 800), `kills` of them to defeat.
    void loadMonsters(const char* kills) {
        // Semicolons separate monsters, and the number after a comma is the ignored type: the
        // first monster has 300 points and ignores type 2, the second has 500 and, with no number
        // given, reports 0.
        loadLevel({}, {{"monster", "300,2;500"}, {"killMosterNum", kills}});
    }
    int killTarget() {
        auto it = data().m_mapTarget.find(EGameData::kMonsterTarget);
        // -1 tells an absent kill target from one that has been worked down to 0.
        return it == data().m_mapTarget.end() ? -1 : it->second;
    }
    EGameData& data() { return *EGameData::getInstance(); }

    int changes = 0;
    int refreshes = 0;
};

TEST_F(RunState, TheRunScoreIsPouredIntoOneMonsterAfterTheOther) {
    loadMonsters("5");
    struct Step {
        int runScore, need, monster, changes, refreshes;
    } const steps[] = {
        {0, 300, 1, 0, 0},                       // the first monster is whole
        {299, 1, 1, 0, 0},   {300, 0, 2, 1, 1},  // an exact kill answers 0 and moves on
        {300, 500, 2, 1, 1},                     // the next call gives the second monster's remainder
        {350, 450, 2, 1, 1}, {799, 1, 2, 1, 1},
    };
    for (const Step& step : steps) {
        data().setRunScore(step.runScore);
        // One call per row, since a second call could move on again. At 299 the answer is 300 -
        // 299 = 1; at 300 it is 0 and the monster becomes 2; the next call at 300 measures against
        // the total, 800 - 300 = 500.
        EXPECT_EQ(data().getNeedScore(), step.need) << "run score " << step.runScore;
        EXPECT_EQ(data().m_iNowMonster, step.monster) << "run score " << step.runScore;
        EXPECT_EQ(changes, step.changes) << "run score " << step.runScore;
        EXPECT_EQ(refreshes, step.refreshes) << "run score " << step.runScore;
    }
    EXPECT_EQ(killTarget(), 4);
    EXPECT_EQ(data().getMonsterScore(), 500);
    EXPECT_EQ(data().getMonsterIngore(), 0);
}

TEST_F(RunState, AScoreThatDefeatsSeveralMonstersPostsAChangeForEach) {
    loadMonsters("5");
    data().setRunScore(800);
    // A single call passes both thresholds, 300 and 800, so the monster goes from 1 to 3 and the
    // kill target from 5 to 3.
    EXPECT_EQ(data().getNeedScore(), 0);
    EXPECT_EQ(data().m_iNowMonster, 3);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(killTarget(), 3);
    EXPECT_EQ(data().getMonsterScore(), 1);  // no monster 3
}

TEST_F(RunState, AScoreBeyondTheTotalOnlyLowersTheKillTarget) {
    loadMonsters("5");
    data().setRunScore(900);
    EXPECT_EQ(data().getNeedScore(), 0);
    // Above the total of 800 the monster number stays put and no change is posted, yet the call
    // still takes one off the kill target and posts one refresh.
    EXPECT_EQ(data().m_iNowMonster, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(killTarget(), 4);
}

TEST_F(RunState, WithoutAKillTargetMonstersFallSilentlyForTheTargets) {
    loadMonsters("0");
    data().setRunScore(300);
    EXPECT_EQ(data().getNeedScore(), 0);
    data().setRunScore(900);
    EXPECT_EQ(data().getNeedScore(), 0);
    // The one change comes from the call at 300; the call at 900 adds none.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(killTarget(), -1);
}

TEST_F(RunState, AtTheTotalEveryCallMovesOnButTheKillTargetStopsAtZero) {
    loadMonsters("2");
    data().setRunScore(800);
    data().getNeedScore();  // both monsters: target 2 → 0
    EXPECT_EQ(killTarget(), 0);
    for (int call = 0; call < 3; ++call) EXPECT_EQ(data().getNeedScore(), 0);
    // The first call leaves monster 3 and each of the three further calls adds one, giving 6
    // monsters and 2 + 3 = 5 changes. Refreshes stay at 2 because they stop once the target is 0.
    EXPECT_EQ(data().m_iNowMonster, 6);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(killTarget(), 0);
}

TEST_F(RunState, ALevelWithoutMonstersHasAMonsterOfOnePointIgnoringNothing) {
    loadLevel({});
    EXPECT_EQ(data().getMonsterScore(), 1);
    EXPECT_EQ(data().getMonsterIngore(), 0);
    EXPECT_EQ(data().getScore(), 0);
    EXPECT_EQ(data().getNeedScore(), 0);
}

TEST_F(RunState, EachMonsterReportsItsOwnScoreAndIgnoredType) {
    loadMonsters("0");
    EXPECT_EQ(data().getMonsterScore(), 300);
    EXPECT_EQ(data().getMonsterIngore(), 2);
    // Monster numbers start at 1, so 2 selects the 500-point entry without any score being set.
    data().m_iNowMonster = 2;
    EXPECT_EQ(data().getMonsterScore(), 500);
    EXPECT_EQ(data().getMonsterIngore(), 0);
}

TEST_F(RunState, StepsLeftNeverGoBelowZero) {
    struct Case {
        int limit, used, left;
    } const cases[] = {{25, 30, 0}, {25, 25, 0}, {25, 10, 15}, {20, 0, 20}};
    loadLevel({});
    for (const Case& c : cases) {
        data().setStps(c.limit);
        data().setRunSteps(c.used);
        EXPECT_EQ(data().getStep(), c.left) << c.limit << " - " << c.used;
    }
}

}  // namespace
