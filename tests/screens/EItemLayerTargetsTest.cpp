// The counters around the board: steps left, target counts and their ticks, the score bar
// with its star marks and the floating score.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/BarIndicator.h"
#include "screens/EItemLayerMoveHelpers.h"

namespace {

using move_test::BoardLayout;
using move_test::withOpenTarget;
using platform::Vec2;

class CountersTest : public move_test::MoveTest {
protected:
    void post(const char* name) { platform::NotificationCenter::getInstance().postNotification(name); }
    float height() const { return screen::windowHeight(); }
    // Pictures and x of the steps digits that exist.
    std::vector<std::pair<std::string, float>> stepDigits() {
        std::vector<std::pair<std::string, float>> digits;
        for (int i = 0; i < EItemLayer::kDigitSlots; ++i) {
            platform::Sprite* digit = layer().getStepDigit(i);
            if (!digit) continue;
            EXPECT_EQ(digit->getParent(), &layer());
            EXPECT_FLOAT_EQ(digit->getPositionY(), height() - 50);
            digits.push_back({digit->getPictureName(), digit->getPositionX()});
        }
        return digits;
    }
};

TEST_F(CountersTest, TheStepsCounterRedrawsTheStepsLeft) {
    // A level of 105 steps: set-up lays out three digits inside the counter's panel, and
    // every refresh must lay them out the same way.
    play(BoardLayout(), withOpenTarget({{"MaxStep", "105"}}));
    const auto threeDigits = stepDigits();
    ASSERT_EQ(threeDigits.size(), 3u);
    EXPECT_EQ(threeDigits[0].first, "start_step_1.png");
    EXPECT_EQ(threeDigits[2].first, "start_step_5.png");

    struct Case {
        int left;
        std::vector<std::pair<std::string, float>> digits;
    };
    const Case cases[] = {
        {5, {{"start_step_5.png", 580}}},
        {25, {{"start_step_2.png", 572.5f}, {"start_step_5.png", 587.5f}}},
        {9, {{"start_step_9.png", 580}}},  // down to one digit: the old tens digit is gone
        {105, threeDigits},
        {30, {{"start_step_3.png", 572.5f}, {"start_step_0.png", 587.5f}}},
    };
    size_t before = layer().getChildrenCount();
    for (const Case& c : cases) {
        EGameData::getInstance()->setStps(c.left);
        EGameData::getInstance()->setRunSteps(0);
        post(notice::kStepRefresh);
        EXPECT_EQ(stepDigits(), c.digits) << c.left;
    }
    EXPECT_EQ(layer().getChildrenCount(), before - 1) << "old digits are taken off the screen";
}

TEST_F(CountersTest, TheRulesStepRefreshKeepsTheCounterOnTheStepsLeft) {
    play(BoardLayout().set({{4, 4}, {5, 4}}, 1), withOpenTarget({{"MaxStep", "12"}}));
    tapCell(4, 4);
    stepFrames(2);
    EXPECT_EQ(stepDigits(), (std::vector<std::pair<std::string, float>>{{"start_step_1.png", 572.5f},
                                                                        {"start_step_1.png", 587.5f}}));
}

TEST_F(CountersTest, TargetCountsCountDownAndTickWhenDone) {
    // Colour 1 (12 left) and colour 2 (2 left); the ice target keeps the level open.
    play(BoardLayout().set({{4, 4}, {5, 4}}, 2).set({{1, 1}, {2, 1}, {3, 1}}, 1),
         withOpenTarget({{"DelElement", "12,2"}}));
    // Slot 0 holds the leading digit, as 107 further down reads 1, 0, 7 from slots 0 to 2. Going
    // from 12 to 9 therefore redraws slot 0 in place and hides slot 1.
    platform::Sprite* ones = layer().getTargetDigit(0, 0);
    platform::Sprite* tens = layer().getTargetDigit(0, 1);
    ASSERT_NE(tens, nullptr);
    const Vec2 onesAt = ones->getPosition();

    tapCell(1, 1);  // three of colour 1: 12 -> 9
    stepFrames(1);
    // The map is keyed by colour, while the layer's getters take the target's position: colour 1
    // is target 0.
    EXPECT_EQ(EGameData::getInstance()->m_mapTarget[1], 9);
    EXPECT_TRUE(ones->isVisible());
    EXPECT_EQ(ones->getPictureName(), "point_num9.png");
    EXPECT_EQ(ones->getPosition(), onesAt) << "the remaining digit keeps the tens place";
    EXPECT_FALSE(tens->isVisible());
    EXPECT_EQ(layer().getTargetDone(0), nullptr);

    // Lets the pieces land and the clock second change, since a tap is refused while pieces fall
    // or in the same second as the last one.
    stepSeconds(1.5f);
    tapCell(4, 4);  // both of colour 2: done
    stepFrames(1);
    platform::Sprite* tick = layer().getTargetDone(1);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->getPictureName(), "Point_finish.png");
    EXPECT_EQ(tick->getPosition(), layer().getTargetDigit(1, 0)->getPosition() + Vec2(10, 0));
    EXPECT_FALSE(layer().getTargetDigit(1, 0)->isVisible());
    // Another refresh with the count still at zero must find the existing tick, so the pointers
    // are compared.
    post(notice::kRefreshLevelPoint);
    EXPECT_EQ(layer().getTargetDone(1), tick) << "one tick per target";
}

TEST_F(CountersTest, OnlyTheFirstFourTargetsInCodeOrderAreShown) {
    play(BoardLayout(), {{"DelElement", "1,2,3,4,5"}});
    auto& targets = EGameData::getInstance()->m_mapTarget;
    targets[5] = 0;  // the fifth target is done, but it is never drawn
    targets[1] = 0;
    post(notice::kRefreshLevelPoint);
    EXPECT_NE(layer().getTargetDone(0), nullptr);
    // Targets 1 to 3 still have pieces to go, so a tick here would mean the finished fifth target
    // had spilled into a drawn slot.
    for (int t = 1; t < EItemLayer::kMaxTargets; ++t) EXPECT_EQ(layer().getTargetDone(t), nullptr) << t;
}

TEST_F(CountersTest, ACountOfOneHundredOrMoreUsesTheThirdDigit) {
    play(BoardLayout(), {{"DelElement", "120"}});
    // The zero in the middle must stay visible: dropping it would make 107 read as 17.
    EGameData::getInstance()->m_mapTarget[1] = 107;
    post(notice::kRefreshLevelPoint);
    std::vector<std::string> shown;
    for (int j = 0; j < EItemLayer::kDigitSlots; ++j) {
        platform::Sprite* digit = layer().getTargetDigit(0, j);
        ASSERT_NE(digit, nullptr) << j;
        if (digit->isVisible()) shown.push_back(digit->getPictureName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"point_num1.png", "point_num0.png", "point_num7.png"}));
}

TEST_F(CountersTest, TheScoreBarClimbsTwoPointsATickAndLightsTheMarksItPasses) {
    // Star scores 1000, 2000, 4000 and a run score of 1000: the bar stops at 25 %, on the
    // first mark.
    play(BoardLayout(), withOpenTarget({{"starScore", "1000,2000,4000"}}));
    platform::BarIndicator* bar = layer().getScoreBar();
    EGameData::getInstance()->setRunScore(1000);
    std::vector<float> climb;
    for (int tick = 0; tick < 15; ++tick) {
        stepSeconds(0.1f);
        climb.push_back(bar->getPercentage());
    }
    // 1000 of 4000 is 25 %. Twelve ticks of 2 reach 24, the thirteenth is cut to 25, and the bar
    // then holds.
    const std::vector<float> expected = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 25, 25, 25};
    EXPECT_EQ(climb, expected);
    EXPECT_EQ(layer().getStarMark(0)->getPictureName(), "starScore_small.png");
    EXPECT_EQ(layer().getStarMark(1)->getPictureName(), "starScore_small1.png");
    EXPECT_EQ(layer().getStarMark(2)->getPictureName(), "starScore_big1.png");
    // The glow moves with the bar, by 5 across and 235 down over its full length. At 25 % that is
    // 1.25 left and 58.75 down.
    EXPECT_FLOAT_EQ(layer().getScoreGlow()->getPositionX(), 627 - 25 * 5 / 100.0f);
    EXPECT_FLOAT_EQ(layer().getScoreGlow()->getPositionY(), height() - 25 * 235 / 100.0f);
    EXPECT_TRUE(layer().getScoreGlow()->isVisible());
}

TEST_F(CountersTest, AFullBarLightsEveryMarkAndHidesTheGlow) {
    play(BoardLayout(), withOpenTarget());
    EGameData::getInstance()->setRunScore(3000);  // the three-star score: 50 ticks, 5 s
    int ticks = 0;
    // The cap of 60 ends the loop if the bar stalls. The checks run before each step, so they
    // cover 0 to 98 %, where the glow shows and the last mark is unlit.
    while (layer().getScoreBar()->getPercentage() < 100 && ticks < 60) {
        EXPECT_TRUE(layer().getScoreGlow()->isVisible());
        EXPECT_EQ(layer().getStarMark(2)->getPictureName(), "starScore_big1.png");
        stepSeconds(0.1f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(layer().getStarMark(0)->getPictureName(), "starScore_small.png");
    EXPECT_EQ(layer().getStarMark(1)->getPictureName(), "starScore_small.png");
    EXPECT_EQ(layer().getStarMark(2)->getPictureName(), "starScore_big.png");
    EXPECT_FALSE(layer().getScoreGlow()->isVisible());
}

TEST_F(CountersTest, TheRunningScoreCountsUpToTheRunScoreRightAligned) {
    play(BoardLayout(), withOpenTarget());
    ASSERT_NE(layer().getScorePlate(), nullptr);
    auto shown = [&] {
        std::string number;
        for (int i = EItemLayer::kScoreDigits - 1; i >= 0; --i) {
            platform::Sprite* digit = layer().getScoreDigit(i);
            if (digit && digit->isVisible()) number += digit->getPictureName().substr(10, 1);  // num_score_N
        }
        return number;
    };
    EXPECT_EQ(shown(), "0");
    const Vec2 units = layer().getScoreDigit(0)->getPosition();

    EGameData::getInstance()->setRunScore(1250);
    std::vector<int> climb;
    for (int tick = 0; tick < 40 && layer().getShownScore() != 1250; ++tick) {
        stepSeconds(0.1f);
        climb.push_back(layer().getShownScore());
    }
    ASSERT_EQ(climb.back(), 1250);
    EXPECT_GT(climb.size(), 3u) << "the number counts up, it does not jump";
    EXPECT_LT(climb.size(), 40u);
    EXPECT_TRUE(std::is_sorted(climb.begin(), climb.end()));
    EXPECT_EQ(shown(), "1250");
    EXPECT_EQ(layer().getScoreDigit(0)->getPosition(), units) << "the units stay in place";

    EGameData::getInstance()->setRunScore(123456789);  // more than seven digits hold
    stepSeconds(5);
    EXPECT_EQ(shown(), "9999999");
}

TEST_F(CountersTest, ALevelWithoutAThreeStarScoreLeavesTheBarEmpty) {
    play(BoardLayout(), withOpenTarget({{"starScore", "0,0,0"}}));
    EGameData::getInstance()->setRunScore(500);
    // Five ticks would bring a climbing bar to 10 %. With a top score of zero there is no share to
    // work out, so it must stay at 0.
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(layer().getScoreBar()->getPercentage(), 0);
}

TEST_F(CountersTest, TheScoreOfAMoveFloatsUpAndGoes) {
    play(BoardLayout().set({{4, 4}, {5, 4}}, 1));
    tapCell(4, 4);
    // The rules' label: an empty sprite with the digits, at the first piece.
    platform::Node* label = nullptr;
    // The label is recognised by its z-order, so a change to that number must be made here too.
    for (platform::Node* child : layer().getChildren())
        if (child->getLocalZOrder() == 10022) label = child;
    ASSERT_NE(label, nullptr);
    const Vec2 start = label->getPosition();
    EXPECT_FLOAT_EQ(label->getScale(), 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(label->getScale(), 1);
    stepSeconds(0.5f);
    // The rise is about 50 a second; the margin of 1.5 allows for roughly 0.03 s of frame time.
    EXPECT_NEAR(label->getPositionY() - start.y, 25, 1.5);
    EXPECT_FLOAT_EQ(label->getPositionX(), start.x);
    // Holds a reference so the label can still be asked for its parent once the layer has dropped
    // it.
    platform::RefPtr<platform::Node> kept(label);
    stepSeconds(0.6f);
    EXPECT_EQ(kept->getParent(), nullptr);
}

}  // namespace
