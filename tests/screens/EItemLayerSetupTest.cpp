// The level screen as it stands when a level opens: where every counter, bar and button is,
// how the board's tiles and frame are drawn, and how the opening plays.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/LoadingSpri.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/SettingsPanel.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Log.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"

namespace {

using platform::Sprite;
using platform::Vec2;
using testing_support::BoardLayout;
using testing_support::countChildren;
using testing_support::LevelKeys;
using testing_support::LevelRows;
using testing_support::spritesNamed;

// Heights near the top are written as kH minus a distance, because y grows upward; the bar and
// buttons at the bottom use plain y values.
constexpr float kH = 1136;  // the fixture's window: 640 × 1136
// Used where a test taps the board itself, since a guide would take the taps.
constexpr int kNoGuideLevel = 3;

// Nine rows of one code, with single cells changed.
LevelRows rowsOf(int code, std::vector<std::pair<std::pair<int, int>, int>> cells = {}) {
    // Each change is {{column, row}, code} and is laid over the fill, so it wins over the common
    // code. Code 0 makes a hole and -1 a random cell.
    BoardLayout layout = BoardLayout::filled(code);
    for (const auto& [cell, value] : cells) layout.set(cell.first, cell.second, value);
    return layout.rows();
}
// The tolerance absorbs float rounding in sums such as a cell centre plus 33.08. Each axis is
// checked on its own, so a failure shows which one is off.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

// Adds nothing to the shared fixture except a suite name of its own. The tests open a level with
// openLevel, read the screen it returns and, where time matters, step the clock.
class EItemLayerSetupTest : public testing_support::LevelSceneTest {};

// --- the opponent at the top of the screen

TEST_F(EItemLayerSetupTest, ALevelWithoutMonstersShowsTheMascotAndNoMonsterParts) {
    // Without a "monster" key the mascot takes the opponent's place and the monster getters return
    // null, so code that serves both kinds of level has to check them before use.
    EItemLayer& screen = openLevel({});
    ASSERT_NE(screen.getMascot(), nullptr);
    EXPECT_EQ(screen.getMascot()->getPictureName(), "tumbi0.png");
    EXPECT_EQ(screen.getMascot()->getPosition(), Vec2(330, kH - 190));
    EXPECT_EQ(screen.getMascot()->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(screen.getMonster(), nullptr);
    EXPECT_EQ(screen.getMonsterBarLeft(), nullptr);
    EXPECT_EQ(screen.getMonsterBarRight(), nullptr);
    EXPECT_EQ(screen.getMonsterBarBg(), nullptr);
    EXPECT_EQ(screen.getMonsterLabel(), nullptr);
    EXPECT_EQ(screen.getIgnoreBadge(), nullptr);
    EXPECT_EQ(screen.getHitEffect(), nullptr);
}

TEST_F(EItemLayerSetupTest, ALevelWithMonstersShowsTheFirstMonsterWithItsBarLabelAndBadge) {
    // Monsters are separated by semicolons, each given as score, then the piece it ignores. The
    // first entry, 1500,2, gives the label 1500/1500 and the badge icon item_star_2_0.png; the
    // second must not show yet.
    EItemLayer& screen = openLevel({}, {{"monster", "1500,2;800,0"}, {"killMosterNum", "2"}});
    EXPECT_EQ(screen.getMascot(), nullptr);
    Sprite* monster = screen.getMonster();
    ASSERT_NE(monster, nullptr);
    // Only the first seven characters are compared, which leaves open which monster picture the
    // level picks.
    EXPECT_EQ(monster->getPictureName().substr(0, 7), "monster");
    EXPECT_EQ(monster->getPosition(), Vec2(320, kH - 190));
    EXPECT_EQ(monster->getAnchorPoint(), Vec2(0.5f, 0));

    ASSERT_NE(screen.getMonsterBarLeft(), nullptr);
    ASSERT_NE(screen.getMonsterBarRight(), nullptr);
    EXPECT_EQ(screen.getMonsterBarLeft()->getPosition(), Vec2(280, kH - 40));
    EXPECT_EQ(screen.getMonsterBarRight()->getPosition(), Vec2(355, kH - 40));
    // The two halves have their fixed ends on opposite sides, x 0 for the left and x 1 for the
    // right, and the change rate (1, 0) lets them shrink in width only.
    EXPECT_EQ(screen.getMonsterBarLeft()->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(screen.getMonsterBarRight()->getMidpoint(), Vec2(1, 0));
    EXPECT_EQ(screen.getMonsterBarLeft()->getBarChangeRate(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(screen.getMonsterBarLeft()->getPercentage(), 100);
    EXPECT_FLOAT_EQ(screen.getMonsterBarRight()->getPercentage(), 100);
    ASSERT_NE(screen.getMonsterBarBg(), nullptr);
    EXPECT_EQ(screen.getMonsterBarBg()->getPosition(), Vec2(318, kH - 38));

    ASSERT_NE(screen.getMonsterLabel(), nullptr);
    EXPECT_EQ(screen.getMonsterLabel()->getString(), "1500/1500");
    EXPECT_EQ(screen.getMonsterLabel()->getPosition(), Vec2(320, kH - 38));
    EXPECT_FLOAT_EQ(screen.getMonsterLabel()->getSystemFontSize(), 18);

    // The badge sits on the monster's top-left corner and names the piece it ignores.
    Sprite* badge = screen.getIgnoreBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getParent(), monster);
    // The position is in the monster's own coordinates, since the badge is its child: x 0 and the
    // full height give the top-left corner whatever the picture's size.
    EXPECT_EQ(badge->getPosition(), Vec2(0, monster->getContentSize().height));
    EXPECT_TRUE(badge->isVisible());
    // The icon is reached by its tag, so tag 1 has to stay with it.
    auto* icon = dynamic_cast<Sprite*>(badge->getChildByTag(1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPictureName(), "item_star_2_0.png");
    EXPECT_FLOAT_EQ(icon->getScale(), 0.43f);
    EXPECT_TRUE(icon->isVisible());

    ASSERT_NE(screen.getHitEffect(), nullptr);
    // As a child of the monster the effect follows it; it is built with the level and stays
    // hidden.
    EXPECT_EQ(screen.getHitEffect()->getParent(), monster);
    EXPECT_EQ(screen.getHitEffect()->getArmatureName(), "shoujit");
    EXPECT_FALSE(screen.getHitEffect()->isVisible());
}

TEST_F(EItemLayerSetupTest, AMonsterThatIgnoresNothingShowsNoBadge) {
    // An ignored piece of 0 means none. The badge and its icon are still created, the icon with
    // the picture of piece 1, so "ignores nothing" shows in their visibility and not as a null
    // pointer.
    EItemLayer& screen = openLevel({}, {{"monster", "900,0"}, {"killMosterNum", "1"}});
    Sprite* badge = screen.getIgnoreBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    auto* icon = dynamic_cast<Sprite*>(badge->getChildByTag(1));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPictureName(), "item_star_1_0.png");
    EXPECT_FALSE(icon->isVisible());
}

TEST_F(EItemLayerSetupTest, MonsterSizeFollowsItsScore) {
    // The scores sit on both sides of each limit: up to 1000 gives 0.8, from 1001 to 3000 gives
    // 0.9, and 3001 gives full size.
    const struct {
        int score;
        float scale;
    } cases[] = {{1000, 0.8f}, {1001, 0.9f}, {3000, 0.9f}, {3001, 1.0f}};
    for (const auto& c : cases) {
        // Each pass opens a level of its own, so the reference is taken afresh inside the loop.
        EItemLayer& screen =
            openLevel({}, {{"monster", std::to_string(c.score) + ",0"}, {"killMosterNum", "1"}});
        ASSERT_NE(screen.getMonster(), nullptr);
        EXPECT_FLOAT_EQ(screen.getMonster()->getScaleX(), c.scale) << c.score;
        EXPECT_FLOAT_EQ(screen.getMonster()->getScaleY(), c.scale) << c.score;
    }
}

// --- counters

TEST_F(EItemLayerSetupTest, StepsLeftDigitsSitWhereTheirCountNeedsThem) {
    const struct {
        int steps;
        std::vector<float> xs;
        std::vector<std::string> frames;
    } cases[] = {
        {5, {580}, {"start_step_5.png"}},
        {25, {572.5f, 587.5f}, {"start_step_2.png", "start_step_5.png"}},
        {125, {568, 580, 592}, {"start_step_1.png", "start_step_2.png", "start_step_5.png"}},
        // More than the three slots hold: the largest number they show, never a smaller one.
        {1234, {568, 580, 592}, {"start_step_9.png", "start_step_9.png", "start_step_9.png"}},
    };
    for (const auto& c : cases) {
        EItemLayer& screen = openLevel({}, {{"MaxStep", std::to_string(c.steps)}});
        for (int i = 0; i < EItemLayer::kDigitSlots; ++i) {
            Sprite* digit = screen.getStepDigit(i);
            if (i >= static_cast<int>(c.xs.size())) {
                EXPECT_EQ(digit, nullptr) << c.steps << " slot " << i;
                continue;
            }
            ASSERT_NE(digit, nullptr) << c.steps << " slot " << i;
            EXPECT_EQ(digit->getPictureName(), c.frames[i]) << c.steps;
            EXPECT_EQ(digit->getPosition(), Vec2(c.xs[i], kH - 50)) << c.steps << " slot " << i;
        }
    }
}

// The pause menu is a modal panel between the bars at every window shape: opaque, holding
// the settings' rows and the round buttons, clear of the item bar and of the top bar.
TEST_F(EItemLayerSetupTest, ThePauseMenuStandsBetweenTheBarsOnEveryWindow) {
    for (float height : {960.0f, 1136.0f, 1386.0f}) {
        platform::Director::getInstance().setView(
            platform::View::create("test", platform::Size(640, height)));
        EItemLayer& screen = openLevel({}, {{"DelElement", "0,5"}, {"MaxStep", "25"}});
        ASSERT_NE(screen.getTargetIcon(0), nullptr);
        platform::LayerColor* panel = screen.getPausePanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getOpacity(), 255);
        EXPECT_GT(panel->getLocalZOrder(), screen.getPauseVeil()->getLocalZOrder() - 1);
        const platform::Rect box = panel->getBoundingBox();
        EXPECT_GE(box.getMinY(), EItemLayer::pauseMenuFloor()) << height;
        EXPECT_LE(box.getMaxY(), EItemLayer::pauseMenuCeiling()) << height;
        // The floor stands over the item bar's shelf, the ceiling under the top bar's counters.
        EXPECT_GT(EItemLayer::pauseMenuFloor(), screen.getPauseButton()->getBoundingBox().getMaxY())
            << height;
        EXPECT_LT(EItemLayer::pauseMenuCeiling(), screen.getTargetIcon(0)->getBoundingBox().getMinY())
            << height;
        const platform::Rect rows = screen.getSettingsPanel()->getBoundingBox();
        EXPECT_GE(rows.getMinX(), box.getMinX());
        EXPECT_LE(rows.getMaxX(), box.getMaxX());
        EXPECT_GE(rows.getMinY(), box.getMinY());
        EXPECT_LE(rows.getMaxY(), box.getMaxY());
        for (platform::Button* button :
             {screen.getEffectButton(), screen.getMusicButton(), screen.getBackButton()}) {
            const platform::Rect round = button->getBoundingBox();
            EXPECT_GE(round.getMinY(), box.getMinY()) << height;
            EXPECT_LE(round.getMaxY(), rows.getMinY()) << height;
        }
        EXPECT_FALSE(panel->isVisible());
    }
}

TEST_F(EItemLayerSetupTest, OnATallWindowBothBarsComeInFromTheEdgesByHalfTheExtraHeight) {
    // 1386 points: 125 more than half the 250 over 1136; the board stays in the middle.
    platform::Director::getInstance().setView(platform::View::create("test", platform::Size(640, 1386)));
    EItemLayer& screen = openLevel({}, {{"DelElement", "0,5"}, {"MaxStep", "25"}});
    const float top = 1386 - 125, foot = 125;
    ASSERT_NE(screen.getTargetIcon(0), nullptr);
    EXPECT_EQ(screen.getTargetIcon(0)->getPosition(), Vec2(39, top - 40));
    EXPECT_EQ(screen.getStepDigit(0)->getPosition(), Vec2(572.5f, top - 50));
    EXPECT_EQ(screen.getScoreBar()->getPosition(), Vec2(605, top + 4));
    EXPECT_EQ(screen.getMascot()->getPosition(), Vec2(330, top - 190));
    EXPECT_EQ(screen.getBottomBar()->getPosition(), Vec2(320, foot + 149));
    EXPECT_EQ(screen.getPauseButton()->getPosition(), Vec2(53, foot + 68));
    EXPECT_EQ(screen.getColorPanel()->getPosition(), Vec2(320, foot + 145));
    // The sky, the steps tab and the score bar go on up to the top, the shelf down to the bottom.
    for (const char* fill : {"bg_1_top.png", "lastStep_top.png", "starScore_bg_top.png"}) {
        std::vector<Sprite*> found = spritesNamed(&screen, fill);
        ASSERT_EQ(found.size(), 1u) << fill;
        EXPECT_GE(found[0]->getBoundingBox().getMaxY(), 1386) << fill;
        EXPECT_LE(found[0]->getBoundingBox().getMinY(), top + 31) << fill;
    }
    // The shelf's part is the bar's, raised with it over the level-9 guide's veil.
    std::vector<Sprite*> shelf = spritesNamed(screen.getBottomBar(), "fight_bg_down_foot.png");
    ASSERT_EQ(shelf.size(), 1u);
    const platform::Rect below = shelf[0]->getBoundingBox();  // in the bar, whose foot is y 0
    EXPECT_LE(below.getMinY(), -(foot + 4));
    EXPECT_GE(below.getMaxY(), 0);
}

TEST_F(EItemLayerSetupTest, UpTo1136PointsTheBarsStandAtTheWindowsEdgesWithNothingBeyond) {
    EItemLayer& screen = openLevel({});
    EXPECT_EQ(screen.getBottomBar()->getPosition(), Vec2(320, 149));
    for (const char* fill : {"bg_1_top.png", "lastStep_top.png", "starScore_bg_top.png"})
        EXPECT_TRUE(spritesNamed(&screen, fill).empty()) << fill;
    EXPECT_TRUE(spritesNamed(screen.getBottomBar(), "fight_bg_down_foot.png").empty());
}

TEST_F(EItemLayerSetupTest, ThreeStepDigitsEndWhereTwoDoAndStayClearOfTheScoreBar) {
    EItemLayer& screen = openLevel({}, {{"MaxStep", "188"}});
    std::vector<Sprite*> panels = spritesNamed(&screen, "lastStep.png");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->getPosition(), Vec2(580, kH - 18));
    std::vector<Sprite*> frames = spritesNamed(&screen, "starScore_bg.png");
    ASSERT_EQ(frames.size(), 1u);
    // The limit is taken from the drawn frame's left edge and not from a constant, so the check
    // follows the real widths of the pictures.
    float barLeft = frames[0]->getBoundingBox().getMinX();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(screen.getStepDigit(i), nullptr);
        // Compares right edges, not centres, because a digit's picture reaches past its position.
        // Touching the bar is still allowed.
        EXPECT_LE(screen.getStepDigit(i)->getBoundingBox().getMaxX(), barLeft) << i;
    }
}

TEST_F(EItemLayerSetupTest, TargetCountersShowTheFirstFourTargetsInCodeOrder) {
    struct Counter {
        std::string icon;  // "" for a target drawn without one
        float scale;
        std::vector<std::string> digits;
    };
    const struct {
        const char* what;
        LevelKeys keys;
        std::vector<Counter> counters;
    } cases[] = {
        {"codes without a picture and the monster target",
         {{"DelElement", "0,2,0,0,0,0,5,0,125"}, {"killMosterNum", "4"}, {"monster", "500,0"}},
         {{"item_star_2_0.png", 0.76f, {"point_num2.png"}},
          {"", 0, {"point_num5.png"}},
          {"", 0, {"point_num1.png", "point_num2.png", "point_num5.png"}},
          {"monster1.png", 0.38f, {"point_num4.png"}}}},
        {"a fifth target is not shown",
         {{"DelElement", "0,0,0,0,0,12"},
          {"water", "30"},
          {"fruitNum", "3"},
          {"foodNum0", "2"},
          {"killMosterNum", "1"},
          {"monster", "500,0"}},
         {{"item_star_6_0.png", 0.76f, {"point_num1.png", "point_num2.png"}},
          {"item_star_13_0.png", 0.76f, {"point_num3.png", "point_num0.png"}},
          {"item_star_1001_0.png", 0.38f, {"point_num3.png"}},
          {"item_star_2002_0.png", 0.76f, {"point_num2.png"}}}},
    };
    for (const auto& c : cases) {
        EItemLayer& screen = openLevel({}, c.keys);
        for (int t = 0; t < EItemLayer::kMaxTargets; ++t) {
            const Counter& counter = c.counters[t];
            float y = kH - 40 - 53 * t;
            Sprite* icon = screen.getTargetIcon(t);
            if (counter.icon.empty()) {
                EXPECT_EQ(icon, nullptr) << c.what << " target " << t;
            } else {
                ASSERT_NE(icon, nullptr) << c.what << " target " << t;
                EXPECT_EQ(icon->getPictureName(), counter.icon) << c.what;
                EXPECT_FLOAT_EQ(icon->getScale(), counter.scale) << c.what << " target " << t;
                EXPECT_EQ(icon->getPosition(), Vec2(39, y)) << c.what << " target " << t;
            }
            for (int j = 0; j < EItemLayer::kDigitSlots; ++j) {
                Sprite* digit = screen.getTargetDigit(t, j);
                if (j >= static_cast<int>(counter.digits.size())) {
                    EXPECT_EQ(digit, nullptr) << c.what << " target " << t << " slot " << j;
                    continue;
                }
                ASSERT_NE(digit, nullptr) << c.what << " target " << t << " slot " << j;
                EXPECT_EQ(digit->getPictureName(), counter.digits[j]) << c.what << " target " << t;
                EXPECT_EQ(digit->getPosition(), Vec2(80 + 19 * j, y - 5)) << c.what << " target " << t;
            }
        }
        // Nothing stands where a fifth counter would go.
        for (platform::Node* child : screen.getChildren()) {
            EXPECT_FALSE(child->getPositionX() < 140 &&
                         std::fabs(child->getPositionY() - (kH - 40 - 53 * 4)) < 10)
                << c.what;
        }
    }
}

TEST_F(EItemLayerSetupTest, ScoreBarStartsEmptyWithItsStarMarksAtTheirScores) {
    // The third score sets the scale of the whole bar: the other marks are placed in proportion to
    // it.
    EItemLayer& screen = openLevel({}, {{"starScore", "1000,2000,3000"}});
    platform::BarIndicator* bar = screen.getScoreBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPosition(), Vec2(605, kH + 4));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 1));
    // With the fixed end at y 1 and a change rate of (0, 1), only the height follows the
    // percentage, measured from the top.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    ASSERT_NE(screen.getScoreGlow(), nullptr);
    EXPECT_EQ(screen.getScoreGlow()->getPosition(), Vec2(625, kH - 5));
    // 1000·234/3000 = 78 and 2000·234/3000 = 156 below the top; the big mark at 218.
    const struct {
        const char* picture;
        Vec2 position;
    } marks[] = {{"starScore_small1.png", {622, kH - 78}},
                 {"starScore_small1.png", {622, kH - 156}},
                 {"starScore_big1.png", {617, kH - 218}}};
    // The proportion would put the third mark at 3000·234/3000 = 234, but the big picture has a
    // fixed place at 218, and 5 further left than the small ones.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(screen.getStarMark(i), nullptr);
        EXPECT_EQ(screen.getStarMark(i)->getPictureName(), marks[i].picture);
        EXPECT_EQ(screen.getStarMark(i)->getPosition(), marks[i].position) << i;
    }
}

TEST_F(EItemLayerSetupTest, ALevelWithoutAThreeStarScoreStillOpensWithItsMarksAtTheTop) {
    // Created before the level opens, so that it is in force while the screen works with the zero
    // score.
    platform::LogCapture quiet(true);
    // The three-star score is the divisor when marks are placed. With 0 there is no proportion to
    // take, so both small marks get a distance of 0 and stand exactly at kH.
    EItemLayer& screen = openLevel({}, {{"starScore", "100,200,0"}});
    ASSERT_NE(screen.getStarMark(0), nullptr);
    EXPECT_EQ(screen.getStarMark(0)->getPosition(), Vec2(622, kH));
    EXPECT_EQ(screen.getStarMark(1)->getPosition(), Vec2(622, kH));
}

// --- the bar below the board

TEST_F(EItemLayerSetupTest, ItemBarShowsEachCountAndTheAddBadgeForAnEmptyItem) {
    const int counts[] = {3, 0, 1, 12, 5};
    std::copy(std::begin(counts), std::end(counts), EManual::getInstance()->m_iItem);
    EItemLayer& screen = openLevel({});
    Sprite* bottom = screen.getBottomBar();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->getPictureName(), "fight_bg_down.png");
    EXPECT_EQ(bottom->getPosition(), Vec2(320, 149));
    for (int i = 0; i < EItemLayer::kItemCount; ++i) {
        Sprite* slot = screen.getItemSlot(i);
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->getParent(), bottom);
        EXPECT_EQ(slot->getPosition(), Vec2(159 + 106 * i, 22)) << i;
        EXPECT_EQ(slot->getAnchorPoint(), Vec2(0.5f, 0));
        platform::Button* button = screen.getItemButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getParent(), slot);
        EXPECT_EQ(button->getTag(), i);
        EXPECT_EQ(button->getPosition(), Vec2(slot->getContentSize().width / 2, 4));
        EXPECT_TRUE(button->isTouchEnabled());

        auto* badge = dynamic_cast<Sprite*>(slot->getChildByTag(10));
        ASSERT_NE(badge, nullptr) << i;
        EXPECT_EQ(badge->getPosition(), Vec2(button->getContentSize().width - 9, 9));
        platform::Label* count = screen.getItemCount(i);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getParent(), badge);
        EXPECT_EQ(count->getString(), std::to_string(counts[i]));
        EXPECT_EQ(count->getPosition(), Vec2(20, 20));
        EXPECT_EQ(badge->getPictureName(), counts[i] ? "ui_item_num.png" : "start_add.png") << i;
        EXPECT_EQ(count->isVisible(), counts[i] != 0) << i;
    }
}

TEST_F(EItemLayerSetupTest, ItemSlotsGrowInAfterTwoSeconds) {
    EItemLayer& screen = openLevel({});
    EXPECT_FLOAT_EQ(screen.getItemSlot(2)->getScale(), 0);
    stepSeconds(1.9f);
    EXPECT_FLOAT_EQ(screen.getItemSlot(2)->getScale(), 0);
    // This brings the time to 3.0 s, about halfway through the growth. Half of the final 0.7 is
    // 0.35, and the bounds 0.2 and 0.5 leave room for the exact curve.
    stepSeconds(1.1f);
    float midway = screen.getItemSlot(2)->getScale();
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.5f);
    // At 4.1 s the growth has to be over, with the slots resting at 0.7 and not at full size.
    stepSeconds(1.1f);
    for (int i = 0; i < EItemLayer::kItemCount; ++i) EXPECT_FLOAT_EQ(screen.getItemSlot(i)->getScale(), 0.7f);
}

TEST_F(EItemLayerSetupTest, SettingsButtonsStartClosedWithThePicturesOfTheSoundSwitches) {
    ESound::getInstance()->setEffect(false);
    ESound::getInstance()->setBackGroundMusic(true);
    EItemLayer& screen = openLevel({});
    platform::Button* pause = screen.getPauseButton();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getPosition(), Vec2(53, 68));
    EXPECT_FLOAT_EQ(pause->getScale(), 0.9f);
    EXPECT_TRUE(pause->isVisible());
    EXPECT_TRUE(pause->isTouchEnabled());
    const struct {
        platform::Button* button;
        float x;
        const char* picture;
    } closed[] = {{screen.getEffectButton(), 200, "ui_game_setting_false_2_1.png"},
                  {screen.getMusicButton(), 320, "ui_game_setting_1.png"},
                  {screen.getBackButton(), 440, "ui_game_setting_0.png"}};
    // In a row on the pause menu's panel.
    const platform::Rect panel = screen.getPausePanel()->getBoundingBox();
    for (const auto& c : closed) {
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->getPositionX(), c.x);
        EXPECT_EQ(c.button->getPositionY(), screen.getBackButton()->getPositionY());
        EXPECT_TRUE(panel.containsPoint(c.button->getPosition())) << c.picture;
        EXPECT_FALSE(c.button->isVisible()) << c.picture;
        EXPECT_FALSE(c.button->isTouchEnabled()) << c.picture;
        auto* normal = dynamic_cast<Sprite*>(c.button->getChildren().front());
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->getPictureName(), c.picture);
    }
    // All four over the pieces: the back button stands over the board's bottom row on a short
    // window.
    EXPECT_EQ(screen.getBackButton()->getLocalZOrder(), 10005);
    EXPECT_EQ(pause->getLocalZOrder(), 10005);
}

TEST_F(EItemLayerSetupTest, VeilAndItsButtonWaitHiddenBehindTheBoard) {
    EItemLayer& screen = openLevel({});
    ASSERT_NE(screen.getDimLayer(), nullptr);
    EXPECT_FALSE(screen.getDimLayer()->isVisible());
    // The veil already has its partial opacity, 110 of 255, while it is hidden.
    EXPECT_EQ(screen.getDimLayer()->getOpacity(), 110);
    EXPECT_EQ(screen.getDimLayer()->getContentSize(), platform::Size(640, kH));
    EXPECT_EQ(screen.getDimLayer()->getLocalZOrder(), 1000);
    ASSERT_NE(screen.getBgButton(), nullptr);
    EXPECT_FALSE(screen.getBgButton()->isTouchEnabled());
    // One step below the -999 of the ground tiles, so the button lies behind them as well as
    // behind the pieces.
    EXPECT_EQ(screen.getBgButton()->getLocalZOrder(), -1000);
    EXPECT_EQ(screen.getBgButton()->getPosition(), Vec2(320, kH / 2));
    EXPECT_FLOAT_EQ(screen.getBgButton()->getScale(), 20);
}

TEST_F(EItemLayerSetupTest, TheLevelPlaysItsOwnMusicLooping) {
    // The switch is set explicitly, so the result does not depend on what an earlier test or
    // stored setting left behind.
    ESound::getInstance()->setBackGroundMusic(true);
    openLevel({});
    EXPECT_EQ(audio().currentMusic(), "closeBgMusic.ogg");
    bool looped = false;
    for (const auto& call : audio().calls()) {
        // If the track is started more than once, the last start decides whether it counts as
        // looping.
        if (call.what == "playBackgroundMusic" && call.file == "closeBgMusic.ogg") looped = call.loop;
    }
    EXPECT_TRUE(looped);
}

// --- the board's ground: tiles, water and the frame

TEST_F(EItemLayerSetupTest, TilesAndFramePiecesOnlyUnderCellsThatHoldAPiece) {
    // Holes in the middle column and a random cell: a random cell is a cell like any other.
    LevelRows rows = rowsOf(4, {{{4, 0}, 0}, {{4, 1}, 0}, {{4, 2}, 0}, {{0, 0}, -1}});
    EItemLayer& screen = openLevel(rows);
    std::vector<Sprite*> tiles = spritesNamed(&screen, "colorGround.png");
    // 81 cells less the three holes leave 78; the random cell at (0, 0) is counted, since it will
    // hold a piece.
    EXPECT_EQ(tiles.size(), 78u);
    // Frame pieces are in a container of their own, and there is one for each tile.
    EXPECT_EQ(spritesNamed(screen.getFrameContainer(), "nine.png").size(), 78u);
    for (Sprite* tile : tiles) {
        EXPECT_EQ(tile->getLocalZOrder(), -999);
        int column = -1, row = -1;
        // The position is turned back into a cell and then compared with that cell's centre, so a
        // tile that is merely somewhere inside the cell fails.
        ASSERT_TRUE(board::cellAt(tile->getPosition(), column, row));
        EXPECT_EQ(tile->getPosition(), board::cellCentre(column, row));
        EXPECT_FALSE(column == 4 && row <= 2) << column << "," << row;
    }
}

TEST_F(EItemLayerSetupTest, FramePiecesStretchTowardsTheSidesWithoutANeighbour) {
    // The anchor is the side that stays fixed while the piece is stretched, which is why the
    // offset changes with it.
    struct Frame {
        Vec2 anchor;
        float sx, sy;
        Vec2 offset;  // from the cell centre
    };
    // Along each axis the scale is 0.985 with neighbours on both sides, and each open side adds
    // 0.08: 1.065 for one, 1.145 for two. With one open side the anchor moves to the opposite
    // edge, so the piece grows outwards. At the top edge, for instance, anchor y is 0 and the
    // extra height goes up.
    const struct {
        const char* what;
        LevelRows rows;
        // Only cells with a piece are counted. On a full board the index is row·9 + column, so (4,
        // 4) is 40 and (4, 8) is 76. The hole at (5, 4) comes after 40 and does not shift it; in
        // the column of three the middle piece is 1.
        int index;  // among the frame pieces, row by row
        int column, row;
        Frame frame;
    } cases[] = {
        {"a cell with no neighbour",
         rowsOf(0, {{{4, 4}, 3}}),
         0,
         4,
         4,
         {{0.5f, 0.5f}, 1.145f, 1.145f, {-1.16f, -0.36f}}},
        {"an inner cell", rowsOf(5), 40, 4, 4, {{0.5f, 0.5f}, 0.985f, 0.985f, {-0.48f, -0.48f}}},
        {"the top edge", rowsOf(5), 4, 4, 0, {{0.5f, 0}, 0.985f, 1.065f, {-0.48f, -33.92f}}},
        {"the bottom edge", rowsOf(5), 76, 4, 8, {{0.5f, 1}, 0.985f, 1.065f, {-0.48f, 33.08f}}},
        {"the top-left corner", rowsOf(5), 0, 0, 0, {{1, 0}, 1.065f, 1.065f, {33.08f, -33.92f}}},
        {"beside a hole on its right",
         rowsOf(5, {{{5, 4}, 0}}),
         40,
         4,
         4,
         {{0, 0.5f}, 1.065f, 0.985f, {-33.92f, -0.48f}}},
        {"a column one cell wide",
         rowsOf(0, {{{2, 3}, 1}, {{2, 4}, 1}, {{2, 5}, 1}}),
         1,
         2,
         4,
         {{0.5f, 0.5f}, 1.145f, 0.985f, {-1.16f, -0.48f}}},
    };
    for (const auto& c : cases) {
        EItemLayer& screen = openLevel(c.rows);
        std::vector<Sprite*> frames = spritesNamed(screen.getFrameContainer(), "nine.png");
        // Checked before indexing, so a missing frame piece ends the test here and not in a read
        // past the end.
        ASSERT_GT(static_cast<int>(frames.size()), c.index) << c.what;
        Sprite* piece = frames[c.index];
        EXPECT_EQ(piece->getLocalZOrder(), -1999);
        EXPECT_EQ(piece->getAnchorPoint(), c.frame.anchor) << c.what;
        EXPECT_NEAR(piece->getScaleX(), c.frame.sx, 1e-5) << c.what;
        EXPECT_NEAR(piece->getScaleY(), c.frame.sy, 1e-5) << c.what;
        expectNear(piece->getPosition(), board::cellCentre(c.column, c.row) + c.frame.offset, c.what);
    }
}

TEST_F(EItemLayerSetupTest, WaterCellsGetAWaterMark) {
    // Rows are separated by semicolons and columns by commas: "0,1" marks column 1 of row 0, and
    // the ninth entry of the next part marks column 8 of row 1. Columns and rows left out have no
    // water.
    EItemLayer& screen = openLevel({}, {{"water", "2"}, {"blisters", "0,1;0,0,0,0,0,0,0,0,1"}});
    ASSERT_NE(screen.getWaterMark(0, 1), nullptr);
    ASSERT_NE(screen.getWaterMark(1, 8), nullptr);
    EXPECT_EQ(screen.getWaterMark(0, 1)->getPictureName(), "item_star_13_0.png");
    // The order of arguments differs: getWaterMark takes row, then column, while cellCentre takes
    // column, then row.
    EXPECT_EQ(screen.getWaterMark(0, 1)->getPosition(), board::cellCentre(1, 0));
    EXPECT_EQ(screen.getWaterMark(1, 8)->getPosition(), board::cellCentre(8, 1));
    EXPECT_EQ(screen.getWaterMark(0, 1)->getLocalZOrder(), 10);
    // The whole grid is counted, so a mark on a cell that was never listed is noticed too.
    int marks = 0;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) marks += screen.getWaterMark(row, column) != nullptr;
    }
    EXPECT_EQ(marks, 2);
}

// --- the opening

TEST_F(EItemLayerSetupTest, TheBoardFillsInBottomRowFirstEachRowLeftToRight) {
    EItemLayer& screen = openLevel({});
    // Right after entry only the bottom row is on the layer, waiting above the screen.
    for (int column = 0; column < 9; ++column) {
        // The rules already know the full board at this point. A piece without a parent exists
        // there but has not been put on the screen yet.
        EItemBase* bottom = logic().getItem(column, 8);
        EItemBase* top = logic().getItem(column, 0);
        ASSERT_NE(bottom, nullptr);
        EXPECT_EQ(bottom->getParent(), &screen) << column;
        EXPECT_EQ(top->getParent(), nullptr) << column;
    }
    EXPECT_FLOAT_EQ(logic().getItem(8, 8)->getPositionY(), kH + 50);
    EXPECT_TRUE(logic().getOpeningAnim());

    // Zero stands for "not landed yet"; times are recorded only after a frame has been stepped, so
    // a real landing is above zero.
    double arrived[9][9] = {};
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                EItemBase* piece = logic().getItem(column, row);
                // A piece has landed when it is on the layer and exactly on its target. The parent
                // test matters because rows still waiting their turn are not on the layer.
                bool there = piece->getParent() &&
                             piece->getPosition() == piece->getEItemBaseLogic()->getTargetPosition();
                if (there && arrived[row][column] == 0) arrived[row][column] = secondsSinceOpen();
            }
        }
    }
    // A landing comes 0.1 s later for each column to the right and each row up, so the first at
    // (0, 8) and the last at (8, 0) are 0.1·(8 + 8) = 1.6 s apart. Pieces on a diagonal land
    // together, so only neighbours in a row or column are compared.
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            ASSERT_GT(arrived[row][column], 0) << column << "," << row;
            if (column > 0) {
                EXPECT_GT(arrived[row][column], arrived[row][column - 1]) << column << "," << row;
            }
            if (row < 8) {
                EXPECT_GT(arrived[row][column], arrived[row + 1][column]) << column << "," << row;
            }
        }
    }
    // One tenth of a second per row and per column: the last piece lands after about 1.7 s.
    EXPECT_NEAR(arrived[0][8] - arrived[8][0], 1.6, 0.05);
    EXPECT_FALSE(logic().getOpeningAnim());
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Once the fill is over the pieces must share the normal drawing order, with none left
            // at another one.
            EXPECT_EQ(logic().getItem(column, row)->getLocalZOrder(), board::kPieceZ);
        }
    }
}

TEST_F(EItemLayerSetupTest, BoardTouchesAreRefusedWhileTheBoardFillsIn) {
    BoardLayout layout;
    layout.set(3, 6, 1).set(4, 6, 1);
    // The target of 99 keeps the level from counting as passed, and the level without a guide
    // leaves the later tap to the board.
    EItemLayer& screen = openLevel(layout.rows(), {{"DelElement", "99"}}, kNoGuideLevel);
    int lives = EManual::getInstance()->m_iLife;
    // Well inside the fill of about 1.7 s; the assertion after it makes sure the touch really
    // falls into the opening.
    stepSeconds(0.3f);
    ASSERT_TRUE(logic().getOpeningAnim());
    // As the touch layer hands on a finger on the group.
    platform::RefPtr<platform::Touch> finger = platform::Touch::create(0, board::cellCentre(3, 6));
    // The touch is posted as a notice, past the touch layer, so the refusal has to come from
    // whoever receives it.
    platform::NotificationCenter::getInstance().postNotification(notice::kTouch, finger.get());
    // By now about 1.8 s have passed and the fill is over. A touch that had been put off instead
    // of refused would have cleared the group by this time.
    stepSeconds(1.5f);
    EXPECT_EQ(logic().getItem(3, 6)->getKind(), 1);
    EXPECT_EQ(logic().getItem(4, 6)->getKind(), 1);
    EXPECT_TRUE(screen.getBeforeFirstMove());
    // A refused touch must not count as the first move, nor cost a life.
    EXPECT_EQ(EManual::getInstance()->m_iLife, lives);

    skipOpening();
    EItemBase* tapped = logic().getItem(3, 6);
    tapCell(3, 6);
    stepSeconds(2);
    EXPECT_FALSE(screen.getBeforeFirstMove());
    EXPECT_NE(logic().getItem(3, 6), tapped) << "the group is cleared once the board is in";
}

TEST_F(EItemLayerSetupTest, LoadingOverlayLeavesAtThreeSecondsAndTheTargetsPopupFollows) {
    // The open target gives the popup something to announce.
    EItemLayer& screen = openLevel({}, {{"DelElement", "5"}});
    LoadingSpri* loading = screen.getLoading();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getParent(), &screen);
    EXPECT_EQ(loading->getLocalZOrder(), 1000000);
    while (secondsSinceOpen() < 2.95) stepFrames(1);
    // The frames stepped to 2.95 s and then 3.05 s bracket the change at 3 s. After it the overlay
    // is asked for through the screen and no longer through this pointer.
    EXPECT_EQ(screen.getLoading(), loading);
    EXPECT_EQ(countChildren<PopupLayer>(&screen), 0);
    while (secondsSinceOpen() < 3.05) stepFrames(1);
    EXPECT_EQ(screen.getLoading(), nullptr);
    // The getter returning null is not enough: the overlay must also be gone from the children, or
    // it would still cover the level.
    EXPECT_EQ(countChildren<LoadingSpri>(&screen), 0);
    EXPECT_EQ(countChildren<PopupLayer>(&screen), 1);
    skipOpening();
    EXPECT_EQ(countChildren<PopupLayer>(&screen), 0) << "the targets popup closes itself after 2 s";
}

TEST_F(EItemLayerSetupTest, TheGuideStartsNearlyTwoSecondsAfterTheOverlay) {
    // Opened without a level number, so the fixture's default level is used, which has a guide,
    // unlike kNoGuideLevel.
    EItemLayer& screen = openLevel({});
    while (secondsSinceOpen() < 4.85) stepFrames(1);
    // The guide is due at about 4.9 s, the overlay's 3 s plus 1.9 s; looking at 4.85 s and 4.95 s
    // catches a start that is early or late.
    EXPECT_EQ(screen.getGuideLayer(), nullptr);
    while (secondsSinceOpen() < 4.95) stepFrames(1);
    EXPECT_NE(screen.getGuideLayer(), nullptr);
}

}  // namespace
