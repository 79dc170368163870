// The level's opponent: hits flying to the monster, its label and two-part health bar, the
// next monster coming in, the last one leaving, its hurt pictures; and the mascot of levels
// without monsters.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Label.h"
#include "screens/EItemLayerMoveHelpers.h"

namespace {

using move_test::BoardLayout;
using move_test::withOpenTarget;
using platform::Vec2;

// A pair of colour 1 at (4, 4)–(5, 4) and one of colour 2 at (1, 1)–(2, 1): 100 points each.
BoardLayout twoPairs() { return BoardLayout().set({{4, 4}, {5, 4}}, 1).set({{1, 1}, {2, 1}}, 2); }

class MonsterTest : public move_test::MoveTest {
protected:
    EItemLayer& playMonsters(const std::string& monsters, int runScore,
                             const BoardLayout& layout = twoPairs()) {
        EItemLayer& screen = play(layout, withOpenTarget({{"monster", monsters}}));
        EGameData::getInstance()->setRunScore(runScore);
        return screen;
    }
    // Taps a pair and waits until both of its hits have reached the monster.
    void hitWithPair(int column, int row) {
        waitForNextSecond();
        tapCell(column, row);
        stepSeconds(1.0f);
    }
    float height() const { return screen::windowHeight(); }
    int hitsInFlight() {
        int hits = 0;
        for (platform::Sprite* hit : move_test::spritesShowing(&layer(), "MonsterHit.png"))
            if (hit->getLocalZOrder() == 11000) ++hits;
        return hits;
    }
};

TEST_F(MonsterTest, TheLabelAndBothBarHalvesShowTheScoreStillNeeded) {
    struct Case {
        int runScoreBefore;  // the pair adds 100
        std::string label;
        float percent;
        float rightX;
    };
    const Case cases[] = {
        {0, "900/1000", 91, 342},    // 900·85/1000 = 76, + 15
        {890, "10/1000", 0, 224},    // 10·85/1000 = 0: no offset, the right half all the way left
        {800, "100/1000", 23, 236},  // 100·85/1000 = 8, + 15; 355 − 77·155/100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        playMonsters("1000", c.runScoreBefore);
        hitWithPair(4, 4);
        EXPECT_EQ(layer().getMonsterLabel()->getString(), c.label);
        EXPECT_FLOAT_EQ(layer().getMonsterBarLeft()->getPercentage(), c.percent);
        EXPECT_FLOAT_EQ(layer().getMonsterBarRight()->getPercentage(), c.percent);
        EXPECT_FLOAT_EQ(layer().getMonsterBarRight()->getPositionX(), c.rightX);
        EXPECT_FLOAT_EQ(layer().getMonsterBarRight()->getPositionY(), height() - 40);
        EXPECT_TRUE(layer().getMonsterAlive());
        TearDown();
        SetUp();
    }
}

TEST_F(MonsterTest, HitsFlyFromEachClearedPieceToTheMonster) {
    playMonsters("1000", 0);
    const Vec2 from = logic().getItem(4, 4)->getPosition();
    double tapped = platform::Clock::now();
    tapCell(4, 4);
    stepUntil(tapped, 0.36);
    std::vector<platform::Sprite*> hits = move_test::spritesShowing(&layer(), "MonsterHit.png");
    ASSERT_EQ(hits.size(), 1u);
    // Left 0.01 s ago, on its way up to the monster.
    EXPECT_NEAR(hits[0]->getPositionX(), from.x, 1);
    EXPECT_GT(hits[0]->getPositionY(), from.y);
    EXPECT_LT(hits[0]->getPositionY(), from.y + 10);
    stepUntil(tapped, 0.84);
    EXPECT_FALSE(layer().getHitEffect()->isVisible());
    stepUntil(tapped, 0.86);  // the first hit lands 0.5 s after it left
    EXPECT_EQ(hitsInFlight(), 1);
    EXPECT_TRUE(layer().getHitEffect()->isVisible());
    EXPECT_EQ(audio().countFile("playEffect", "hitMonster.mp3"), 1);
    stepSeconds(1.0f);
    EXPECT_EQ(hitsInFlight(), 0);
    EXPECT_FALSE(layer().getHitEffect()->isVisible()) << "hidden when its movement ends";
}

TEST_F(MonsterTest, AMiddleMonsterEndedExactlyMakesWayForTheNext) {
    // The pair's 100 points end the first monster exactly; the next ignores colour 3.
    playMonsters("1000;2000,3", 900);
    platform::Sprite* monster = layer().getMonster();
    const Vec2 at = monster->getPosition();
    waitForNextSecond();
    tapCell(4, 4);
    stepSeconds(0.85f);
    stepFrames(1);

    EXPECT_EQ(layer().getMonsterLabel()->getString(), "0/2000");
    EXPECT_FLOAT_EQ(layer().getMonsterBarLeft()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(layer().getMonsterBarRight()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(layer().getMonsterBarRight()->getPositionX(), 355);
    EXPECT_TRUE(layer().getMonsterAlive());
    EXPECT_FALSE(monster->isVisible());
    EXPECT_FLOAT_EQ(monster->getScale(), 0.9f);
    ASSERT_NE(layer().getIgnoreBadge(), nullptr);
    EXPECT_TRUE(layer().getIgnoreBadge()->isVisible());
    auto* icon = dynamic_cast<platform::Sprite*>(layer().getIgnoreBadge()->getChildByTag(1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPictureName(), "item_star_3_0.png");

    // The next monster comes from the top left, the beaten one leaves to the top right.
    auto incoming = move_test::spritesShowing(&layer(), "monster1.png");
    auto beaten = move_test::spritesShowing(&layer(), "monster2.png");
    incoming.erase(std::remove(incoming.begin(), incoming.end(), monster), incoming.end());
    beaten.erase(std::remove(beaten.begin(), beaten.end(), monster), beaten.end());
    ASSERT_EQ(incoming.size(), 1u);
    ASSERT_EQ(beaten.size(), 1u);
    EXPECT_LT(incoming[0]->getPositionX(), at.x);
    EXPECT_GT(beaten[0]->getPositionX(), at.x);
    EXPECT_GT(beaten[0]->getPositionY(), at.y);
    platform::RefPtr<platform::Sprite> keepIncoming(incoming[0]);
    stepSeconds(0.6f);
    EXPECT_TRUE(monster->isVisible());
    EXPECT_EQ(keepIncoming->getParent(), nullptr);
}

TEST_F(MonsterTest, TheLastMonsterDefeatedLeavesAndTakesNoMoreHits) {
    playMonsters("1000", 950);
    hitWithPair(4, 4);  // 1050 of 1000
    EXPECT_FALSE(layer().getMonsterAlive());
    EXPECT_FALSE(layer().getMonster()->isVisible());
    for (platform::Node* part :
         std::initializer_list<platform::Node*>{layer().getMonsterBarBg(), layer().getMonsterBarLeft(),
                                                layer().getMonsterBarRight(), layer().getMonsterLabel()})
        EXPECT_FALSE(part->isVisible());

    stepSeconds(0.6f);
    waitForNextSecond();
    tapCell(1, 1);
    ASSERT_EQ(EGameData::getInstance()->getRunSteps(), 2);
    int hits = 0;
    for (int frame = 0; frame < 90; ++frame) {
        stepFrames(1);
        hits += hitsInFlight();
    }
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(layer().getMonster()->isVisible());
}

TEST_F(MonsterTest, AHitMonsterShowsItsHurtPicturesAndThenIdles) {
    BoardLayout twenty;
    for (int c = 0; c < 9; ++c) twenty.set({{c, 3}, {c, 4}}, 1);
    twenty.set({{0, 5}, {1, 5}}, 1);
    playMonsters("100000", 0, twenty);
    EXPECT_EQ(layer().getMonster()->getPictureName(), "monster0.png");
    tapCell(0, 3);  // 20 pieces: the monster shakes for about a second of vanishing
    std::set<std::string> seen;
    for (int tick = 0; tick < 30; ++tick) {
        stepSeconds(0.1f);
        seen.insert(layer().getMonster()->getPictureName());
    }
    EXPECT_TRUE(seen.count("monster1.png"));
    EXPECT_TRUE(seen.count("monster2.png"));
    stepSeconds(1.0f);
    EXPECT_EQ(layer().getMonster()->getPictureName(), "monster0.png");
}

class MascotTest : public move_test::MoveTest {
protected:
    // Clock times at which the mascot started a hop (began to fade), over `seconds`.
    std::vector<double> hopsDuring(double seconds) {
        std::vector<double> hops;
        platform::Sprite* mascot = layer().getMascot();
        double start = platform::Clock::now();
        uint8_t last = mascot->getOpacity();
        while (platform::Clock::now() - start < seconds) {
            stepFrames(1);
            uint8_t now = mascot->getOpacity();
            if (last == 255 && now < 255) hops.push_back(platform::Clock::now());
            last = now;
        }
        return hops;
    }
};

TEST_F(MascotTest, AMascotLeftAloneHopsEveryTenSecondsToANewPlace) {
    play(BoardLayout());
    // Paused rules show no hint, so nothing surprises the mascot; a touch wakes it from the
    // hint of the opening.
    logic().setPause(true);
    tapCell(4, 4);
    std::vector<double> hops = hopsDuring(35);
    ASSERT_GE(hops.size(), 3u);
    for (size_t i = 1; i < hops.size(); ++i) EXPECT_NEAR(hops[i] - hops[i - 1], 10, 0.15) << i;

    stepSeconds(0.3f);  // faded out, come back elsewhere
    platform::Sprite* mascot = layer().getMascot();
    EXPECT_TRUE(mascot->getPictureName() == "tumbi0.png" || mascot->getPictureName() == "tumbi1.png")
        << mascot->getPictureName();
    EXPECT_GE(mascot->getPositionX(), 230);
    EXPECT_LT(mascot->getPositionX(), 430);
    EXPECT_FLOAT_EQ(mascot->getPositionY(), screen::windowHeight() - 190);
    stepSeconds(0.5f);
    EXPECT_EQ(mascot->getOpacity(), 255);
}

TEST_F(MascotTest, TheSurprisedMascotHoldsStillUntilTheNextTouch) {
    play(BoardLayout());
    logic().setPause(true);
    tapCell(4, 4);
    hopsDuring(1);
    platform::NotificationCenter::getInstance().postNotification(notice::kChangeMascot);
    platform::Sprite* mascot = layer().getMascot();
    EXPECT_EQ(mascot->getPictureName(), "tumbi3.png");
    EXPECT_EQ(mascot->getOpacity(), 255);
    EXPECT_TRUE(hopsDuring(25).empty());
    EXPECT_EQ(mascot->getPictureName(), "tumbi3.png");

    tapCell(4, 4);  // refused by the paused rules, but the mascot notices
    EXPECT_EQ(mascot->getPictureName(), "tumbi1.png");
    EXPECT_EQ(hopsDuring(11).size(), 1u);
}

TEST_F(MascotTest, TheIdleHintSurprisesTheMascot) {
    play(BoardLayout().set({{4, 4}, {5, 4}}, 1));
    waitForNextSecond();
    tapCell(4, 4);
    stepSeconds(4.5f);  // more than 3 s without a move
    EXPECT_EQ(layer().getMascot()->getPictureName(), "tumbi3.png");
}

}  // namespace
