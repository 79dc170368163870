// What a move shows besides the plain vanishing: the player items' animations, a bucket on
// its own, water cells giving up their water, and the end bonus firing a prop in its slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Notices.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "screens/EItemLayerMoveHelpers.h"

namespace {

using move_test::BoardLayout;
using move_test::vanished;
using move_test::withOpenTarget;
using platform::Vec2;

class EffectsTest : public move_test::MoveTest {};

TEST_F(EffectsTest, EachPlayerItemPlaysItsAnimationAndTheSelectionEnds) {
    struct Case {
        int item;
        const char* animation;
        Vec2 start;  // for the tapped cell (4, 4) at (320, y)
        Vec2 travel;
        bool removedAfterTravel;
    };
    const float y = board::cellCentre(4, 4).y;
    const Case cases[] = {
        {0, "cuizhi", {320, y}, {0, 0}, false},  // gone 0.1 s after its movement ends
        {1, "jiac1", {30, y}, {600, 0}, true},
        {2, "huoqiu1", {320, 50}, {0, 650}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        play(BoardLayout());
        EManual::getInstance()->m_iItem[c.item] = 3;
        waitForNextSecond();
        layer().setSelectItem(c.item);
        tapCell(4, 4);
        EXPECT_EQ(layer().getSelectItem(), -1);
        auto effects = move_test::armaturesNamed(&layer(), c.animation);
        ASSERT_EQ(effects.size(), 1u);
        platform::RefPtr<platform::Armature> effect(effects[0]);
        EXPECT_EQ(effect->getLocalZOrder(), 10060);
        EXPECT_EQ(effect->getPosition(), c.start);
        EXPECT_TRUE(effect->getAnimation()->isPlaying());
        stepSeconds(0.4f);
        EXPECT_NEAR(effect->getPositionX(), c.start.x + c.travel.x, 0.5);
        EXPECT_NEAR(effect->getPositionY(), c.start.y + c.travel.y, 0.5);
        stepFrames(2);
        if (c.removedAfterTravel) {
            EXPECT_EQ(effect->getParent(), nullptr);
        }
        stepSeconds(1.5f);
        EXPECT_EQ(effect->getParent(), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(EffectsTest, ABucketAloneSpinsItsColourAwayAndRefillsLater) {
    // A bucket of colour 1 and four pieces of colour 1 elsewhere.
    const testing_support::Cells pieces = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    play(BoardLayout().set(4, 4, 10004).set(pieces, 1).set({{2, 8}, {3, 8}}, 2));
    platform::RefPtr<EItemBase> bucket(logic().getItem(4, 4));
    EItemList targets;
    for (const auto& [column, row] : pieces) targets.emplace_back(logic().getItem(column, row));
    audio().clear();
    double tapped = platform::Clock::now();
    tapCell(4, 4);

    EXPECT_EQ(audio().countFile("playEffect", "propClear_tong.mp3"), 1);
    EXPECT_EQ(bucket->getLocalZOrder(), 10086);
    EXPECT_FALSE(logic().getPause());
    for (const auto& piece : targets) {
        // The piece's own hit flies from it: one spark child per piece.
        int sparks = 0;
        for (platform::Node* child : piece->getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            if (sprite && sprite->getPictureName() == "MonsterHit.png") ++sparks;
        }
        EXPECT_EQ(sparks, 1);
    }
    // acc = 1.0 + 5 · 0.03 + 0.5: the refill 0.2 s after that.
    const double refill = 1.0 + 5 * 0.03 + 0.5 + 0.2;
    stepUntil(tapped, refill - 0.005);
    EXPECT_EQ(layer().getFallingCount(), 0);
    stepUntil(tapped, refill + 0.005);
    EXPECT_GT(layer().getFallingCount(), 0);
    EXPECT_NEAR(layer().getHitTime(), 1.65f, 1e-4);
}

TEST_F(EffectsTest, ABucketAloneAndThePiecesItTookLeaveTheScreenOnceTheirAnimationsEnd) {
    const testing_support::Cells pieces = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    play(BoardLayout().set(4, 4, 10004).set(pieces, 1));
    EItemList taken{EItemList::value_type(logic().getItem(4, 4))};
    for (const auto& [column, row] : pieces) taken.emplace_back(logic().getItem(column, row));
    tapCell(4, 4);
    stepSeconds(6);
    for (const auto& item : taken)
        EXPECT_EQ(item->getParent(), nullptr) << "a hidden piece left on the screen";
    // What the screen holds of the board is the board, refilled.
    int onScreen = 0;
    for (platform::Node* child : layer().getChildren())
        onScreen += dynamic_cast<EItemBase*>(child) != nullptr;
    EXPECT_EQ(onScreen, 81);
}

TEST_F(EffectsTest, ClearedColourPiecesOnWaterTakeTheWaterAway) {
    // Water under (4, 4), (5, 4) and (6, 4); the group of colour 1 covers the first two, a
    // colour-2 piece sits on the third.
    std::vector<std::string> water(9, "0,0,0,0,0,0,0,0,0");
    water[4] = "0,0,0,0,1,1,1,0,0";
    std::string blisters;
    for (size_t i = 0; i < water.size(); ++i) blisters += (i ? ";" : "") + water[i];
    play(BoardLayout().set({{4, 4}, {5, 4}}, 1).set(6, 4, 2), {{"water", "3"}, {"blisters", blisters}});
    ASSERT_NE(layer().getWaterMark(4, 4), nullptr);
    tapCell(4, 4);
    EXPECT_FALSE(layer().getWaterMark(4, 4)->isVisible());
    EXPECT_FALSE(layer().getWaterMark(4, 5)->isVisible());
    EXPECT_TRUE(layer().getWaterMark(4, 6)->isVisible());
    EXPECT_EQ(EGameData::getInstance()->m_mapTarget[13], 1);
}

// In the end bonus a prop fires in its slot: the effect and the vanishing wait that many
// seconds, and the refill waits for the rules' "End_Drop".
TEST_F(EffectsTest, AnEndBonusPropFiresInItsSlotAndItsRefillWaitsForEndDrop) {
    play(BoardLayout().set(4, 4, 10001).set({{1, 8}, {2, 8}}, 1));
    EItemBase* prop = logic().getItem(4, 4);
    platform::RefPtr<EItemBase> kept(prop);
    logic().setPause(true);
    logic().setFireOrder(2);
    logic().setEndDelay(1.0f);
    prop->setTime(2);
    double fired = platform::Clock::now();
    layer().touch(prop);

    auto beams = move_test::armaturesNamed(&layer(), "henshu1");
    ASSERT_EQ(beams.size(), 1u);
    platform::RefPtr<platform::Armature> beam(beams[0]);
    stepUntil(fired, 1.99);
    EXPECT_FALSE(beam->isVisible());
    EXPECT_FALSE(vanished(prop));
    stepUntil(fired, 2.01);
    EXPECT_TRUE(beam->isVisible());
    stepUntil(fired, 2.06);
    EXPECT_TRUE(vanished(prop));
    // Nine pieces 0.05 s apart, one second, the slot and the extra wait.
    EXPECT_NEAR(layer().getDropDelay(), 9 * 0.05f + 1.0f + 2 + 1.0f, 1e-4);

    stepSeconds(3.0f);
    EXPECT_EQ(layer().getFallingCount(), 0) << "no refill of its own";
    double posted = platform::Clock::now();
    const float delay = layer().getDropDelay();
    platform::NotificationCenter::getInstance().postNotification(notice::kEndDrop);
    EXPECT_FLOAT_EQ(layer().getDropDelay(), 0);
    stepUntil(posted, delay - 0.01);
    EXPECT_EQ(layer().getFallingCount(), 0);
    stepUntil(posted, delay + 0.01);
    EXPECT_GT(layer().getFallingCount(), 0);
}

}  // namespace
