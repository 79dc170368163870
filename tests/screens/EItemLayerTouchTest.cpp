// The level screen's touch filter: which taps reach the rules, what a refused tap still
// changes, and the lives a level costs.
#include <gtest/gtest.h>

#include "board/EItemProp.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/scene/Button.h"
#include "screens/EItemLayerMoveHelpers.h"

namespace {

using move_test::BoardLayout;
using move_test::kindAt;
using platform::Vec2;

// A group of two of colour 1 at (4, 4)–(5, 4) and one of colour 2 at (1, 1)–(2, 1); a lone
// colour-3 piece at (7, 7).
BoardLayout twoGroups() {
    return BoardLayout().set({{4, 4}, {5, 4}}, 1).set({{1, 1}, {2, 1}}, 2).set(7, 7, 3);
}

class TouchFilterTest : public move_test::MoveTest {
protected:
    int stepsUsed() const { return EGameData::getInstance()->getRunSteps(); }
    bool firstGroupCleared() { return kindAt(logic(), 4, 4) != 1 || kindAt(logic(), 5, 4) != 1; }
    bool secondGroupCleared() { return kindAt(logic(), 1, 1) != 2 || kindAt(logic(), 2, 1) != 2; }
};

TEST_F(TouchFilterTest, ASecondTapInTheSameClockSecondIsIgnored) {
    play(twoGroups());
    waitForNextSecond();
    tapCell(4, 4);
    stepFrames(1, move_test::kFineDt);
    tapCell(1, 1);
    EXPECT_EQ(stepsUsed(), 1);
    EXPECT_FALSE(secondGroupCleared());

    // A new second: the same tap goes through.
    stepSeconds(1.0f);
    tapCell(1, 1);
    EXPECT_EQ(stepsUsed(), 2);
}

TEST_F(TouchFilterTest, PausedRulesStillTakeABoardPieceInTheSameSecond) {
    // The end bonus fires props through touch(piece) while the rules are paused, several in
    // one second.
    play(BoardLayout().set(1, 1, 10001).set(1, 6, 10001));
    waitForNextSecond();
    logic().setPause(true);
    layer().touch(logic().getItem(1, 1));
    layer().touch(logic().getItem(1, 6));
    EXPECT_FALSE(move_test::isPropAt(logic(), 1, 1));
    EXPECT_FALSE(move_test::isPropAt(logic(), 1, 6));
}

TEST_F(TouchFilterTest, APieceFiredAfterItsCellWasClearedDoesNothing) {
    // The end bonus may fire a prop that an earlier blast already took: the rules find an
    // empty cell and there is nothing to animate.
    play(BoardLayout().set(4, 4, 10001).set({{1, 8}, {2, 8}}, 1));
    platform::RefPtr<EItemBase> prop(logic().getItem(4, 4));
    logic().removeFromArray(prop.get());
    logic().setPause(true);
    layer().setSelectItem(1);
    layer().touch(prop.get());
    stepSeconds(1.0f);
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_EQ(layer().getFallingCount(), 0);
    EXPECT_FALSE(move_test::vanished(prop.get()));
}

TEST_F(TouchFilterTest, PausedRulesRefuseAFinger) {
    play(twoGroups());
    waitForNextSecond();
    logic().setPause(true);
    layer().setSelectItem(1);
    tapCell(4, 4);
    EXPECT_FALSE(firstGroupCleared());
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_TRUE(layer().getBeforeFirstMove());
}

TEST_F(TouchFilterTest, ATapWhilePiecesFallIsRefusedAndLowersTheFallingCount) {
    play(twoGroups());
    // The move late in one second; its pieces still fall early in the next.
    waitForSecondFraction(0.75);
    double tapped = platform::Clock::now();
    tapCell(4, 4);
    stepUntil(tapped, 0.33);  // the refill starts 0.3 s after the tap
    int falling = layer().getFallingCount();
    ASSERT_GT(falling, 0);
    ASSERT_NE(platform::Clock::seconds(), static_cast<long>(std::floor(tapped)));

    tapCell(1, 1);
    EXPECT_EQ(layer().getFallingCount(), falling - 1);
    EXPECT_FALSE(secondGroupCleared());
    EXPECT_EQ(stepsUsed(), 1);
}

TEST_F(TouchFilterTest, ATapWhileTheSettingsShowOnlyClosesThem) {
    play(twoGroups());
    tapNode(layer().getPauseButton());
    ASSERT_TRUE(layer().getEffectButton()->isVisible());
    waitForNextSecond();

    tapCell(4, 4);
    for (platform::Button* settings :
         {layer().getEffectButton(), layer().getMusicButton(), layer().getBackButton()}) {
        EXPECT_FALSE(settings->isVisible());
        EXPECT_FALSE(settings->isTouchEnabled());
    }
    EXPECT_FALSE(firstGroupCleared());
    EXPECT_EQ(stepsUsed(), 0);
}

TEST_F(TouchFilterTest, TapsDuringTheOpeningAreRefusedAndCostNothing) {
    EManual::getInstance()->m_iLife = 30;
    openLevel(twoGroups().rows(), move_test::withOpenTarget(), kPlainLevel);
    stepSeconds(0.3f);  // the board is still dropping in
    ASSERT_TRUE(logic().getOpeningAnim());
    tapCell(4, 4);
    EXPECT_FALSE(firstGroupCleared());
    EXPECT_EQ(EManual::getInstance()->m_iLife, 30);
    EXPECT_TRUE(layer().getBeforeFirstMove());
}

TEST_F(TouchFilterTest, TheColourItemWithoutAColourOnlyCancelsTheSelection) {
    play(twoGroups());
    waitForNextSecond();
    layer().setSelectItem(3);
    if (layer().getColorItem()) layer().getColorItem()->setVisible(true);
    tapCell(4, 4);
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_FALSE(firstGroupCleared());
    if (layer().getColorItem()) {
        EXPECT_FALSE(layer().getColorItem()->isVisible());
    }
}

TEST_F(TouchFilterTest, TheFirstAcceptedTapTakesFiveLivesEvenOnALonePieceAndLaterTapsNone) {
    play(twoGroups());
    EManual::getInstance()->m_iLife = 30;
    waitForNextSecond();
    tapCell(7, 7);  // a lone piece: no move, but the level has begun
    EXPECT_EQ(EManual::getInstance()->m_iLife, 25);
    EXPECT_FALSE(layer().getChargeLife());
    EXPECT_FALSE(layer().getBeforeFirstMove());

    stepSeconds(1.0f);
    tapCell(4, 4);
    stepSeconds(1.0f);
    tapCell(1, 1);
    EXPECT_EQ(stepsUsed(), 2);
    EXPECT_EQ(EManual::getInstance()->m_iLife, 25);
}

TEST_F(TouchFilterTest, ALonePieceTapChangesNothingAndPlaysNothing) {
    play(twoGroups());
    waitForNextSecond();
    EItemBase* lone = logic().getItem(7, 7);
    audio().clear();
    tapCell(7, 7);
    stepSeconds(1.0f);
    EXPECT_EQ(logic().getItem(7, 7), lone);
    EXPECT_FALSE(move_test::vanished(lone));
    EXPECT_EQ(stepsUsed(), 0);
    EXPECT_EQ(layer().getFallingCount(), 0);
    EXPECT_EQ(audio().count("playEffect"), 0);
    EXPECT_EQ(layer().getSelectItem(), -1);
}

TEST_F(TouchFilterTest, AButtonPassedOnMakesTheMoveWhereItsTouchWasLifted) {
    play(twoGroups());
    waitForNextSecond();
    // A catcher over the board, as the guide lays one: it hands its tap on to the board.
    platform::Button* catcher =
        platform::Button::create("kong.png", "kong.png", "kong.png", platform::TextureResType::PLIST);
    catcher->setScale(20);
    catcher->setPosition(Vec2(320, 500));
    catcher->setTouchEnabled(true);
    catcher->addTouchEventListener([this](platform::Ref* sender, platform::Button::TouchEventType type) {
        if (type == platform::Button::TouchEventType::ENDED) layer().touch(sender);
    });
    layer().addChild(catcher, 100000);
    tapCell(4, 4);
    EXPECT_TRUE(firstGroupCleared());
    EXPECT_EQ(stepsUsed(), 1);
}

TEST_F(TouchFilterTest, ANewPropJoinsTheScreenAndAnythingElseIsReported) {
    play(twoGroups());
    EItemProp* prop = EItemProp::create(Prop_Bomb);
    layer().createProp(prop);
    EXPECT_EQ(prop->getParent(), &layer());

    platform::AssertHook::reset();
    layer().createProp(nullptr);
    layer().createProp(platform::Node::create());
    EXPECT_EQ(platform::AssertHook::count(), 2);
    EXPECT_TRUE(platform::AssertHook::reported("EItemLayer::createProp prop is nullptr"));
}

TEST(EItemLayerAngle, HeadingIsClockwiseFromStraightUp) {
    struct Case {
        Vec2 to;
        float degrees;
    };
    const Case cases[] = {
        {{0, 10}, 0},   {{10, 0}, 90},    {{0, -10}, 180},    {{-10, 0}, 270},  {{0, 0}, 0},
        {{10, 10}, 45}, {{10, -10}, 135}, {{-10, -10}, -135}, {{-10, 10}, -45},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EItemLayer::getAngle(Vec2(100, 100), Vec2(100, 100) + c.to), c.degrees, 1e-3)
            << c.to.x << "," << c.to.y;
    }
    // The heading divides by 3.14159, not pi: a hair more than the true angle.
    EXPECT_LT(EItemLayer::getAngle(Vec2(0, 0), Vec2(-1, -1)), -135.0f);
}

}  // namespace
