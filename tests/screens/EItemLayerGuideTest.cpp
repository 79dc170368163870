// The new-player guide as a new player meets it, on the real layouts of the guided levels: the
// veil with the raised pieces, the taps it swallows and the one it passes on, the marker guide
// of level 2 and the item guide of level 9.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/Earray2.h"
#include "data/EManual.h"
#include "level/EItemLayer.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/KeyValueStore.h"
#include "platform/data/PlistReader.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"
#include "support/game/LevelSceneTest.h"

using platform::RefPtr;
using platform::Vec2;

namespace {

using Cells = std::vector<std::pair<int, int>>;

constexpr float kHeight = 1136;          // the fixture's window
// Works out to 1136 / 2 - 312 = 256. Rows are 65 points apart and row 8 is the lowest, so row 4
// lies at kB + 4 * 65 = kB + 260.
constexpr float kB = kHeight / 2 - 312;  // y of row 8's centre
// The tests also look 0.05 s before this moment to see that nothing of the guide is there yet, so
// a change of the start time has to be followed here.
constexpr double kGuideStarts = 4.9;     // seconds after the level opened
constexpr int kPieceZ = board::kPieceZ;

// Keeps no state of its own: the helpers look the nodes up through layer() at each call. An answer
// therefore holds only until the next step or tap, as the guide changes or drops its nodes while
// it runs.
class EItemLayerGuide : public testing_support::LevelSceneTest {
protected:
    // Opens a level of the game's own level file with its layout and keys.
    EItemLayer& openRealLevel(int level) {
        // A local copy that must live as long as the loop below, because entry is a reference into
        // it.
        platform::ValueMap file = platform::PlistReader::readDictionary("level/levelPoint.xml");
        const platform::ValueMap& entry = file["level" + std::to_string(level)].asValueMap();
        testing_support::LevelRows rows;
        testing_support::LevelKeys keys;
        for (const auto& [key, value] : entry) {
            if (value.getType() == platform::Value::Type::Array) {
                std::string joined;
                for (const platform::Value& part : value.asValueVector()) {
                    if (key == "setting") {
                        rows.push_back(part.asString());
                    } else {
                        // Puts a semicolon before a part once there is text to follow, so the
                        // parts "a" and "b" become "a;b". The "setting" array is not joined: its
                        // parts become the layout rows, in file order.
                        joined += (joined.empty() ? "" : ";") + part.asString();
                    }
                }
                if (key != "setting") keys[key] = joined;
            } else {
                keys[key] = value.asString();
            }
        }
        return openLevel(rows, keys, level);
    }
    // Stops on the first frame at or after the given time, and does nothing when that time has
    // already passed.
    void stepTo(double seconds) {
        while (secondsSinceOpen() < seconds) stepFrames(1);
    }
    // Opens the level and lets the guide come in (the level-target popup is gone by then).
    void openGuided(int level) {
        openRealLevel(level);
        skipOpening();
    }
    static EManual& profile() { return *EManual::getInstance(); }
    bool guideShown() { return layer().getGuideButton() != nullptr; }
    bool veilShown() { return layer().getDimLayer()->isVisible(); }
    EItemBase* piece(int column, int row) { return logic().getItem(column, row); }
    bool onBoard(EItemBase* item) {
        // Looks for this very object and not for its kind, so a new piece of the same colour in
        // the same cell does not count. Callers hold the piece in a RefPtr, which keeps its
        // address from being reused after it is cleared.
        return EArray2::isFound(logic().getGrid()->find(static_cast<const platform::Ref*>(item)));
    }
    // A cell whose colour piece has a neighbour of its colour, (−1, −1) when there is none.
    std::pair<int, int> groupCell() {
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                EItemBase* item = piece(column, row);
                // Kinds 1 to 6 are the colours; holes and the other kinds cannot begin a group
                // here.
                if (!item || item->getKind() < 1 || item->getKind() > 6) continue;
                // Looking right and below is enough, because the scan reaches a pair first at its
                // left or upper piece. A pair at (2, 7)-(3, 7) is found at (2, 7).
                EItemBase* right = column < 8 ? piece(column + 1, row) : nullptr;
                EItemBase* below = row < 8 ? piece(column, row + 1) : nullptr;
                if ((right && right->getKind() == item->getKind()) ||
                    (below && below->getKind() == item->getKind()))
                    return {column, row};
            }
        }
        // No cell has a negative column, so callers can test the first number alone.
        return {-1, -1};
    }
    platform::Sprite* bubble() {
        platform::Sprite* root = layer().getGuideLayer();
        // The guide layer is null once the guide has ended. The null is handed on through
        // childPicture to bubbleText, which then returns an empty name instead of failing.
        if (!root) return nullptr;
        for (platform::Node* child : root->getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            if (sprite && sprite->getPictureName() == "Guide_txt.png") return sprite;
        }
        return nullptr;
    }
    platform::Sprite* childPicture(platform::Node* parent, const std::string& prefix) {
        if (!parent) return nullptr;
        for (platform::Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            // rfind with position 0 can match only at the start of the name, so this tests for a
            // prefix. A full file name works as a prefix too.
            if (sprite && sprite->getPictureName().rfind(prefix, 0) == 0) return sprite;
        }
        return nullptr;
    }
    std::string bubbleText() {
        // The shared prefix finds the text picture on whichever page is showing; the bubble's
        // marker and touch hint have names that begin otherwise.
        platform::Sprite* text = childPicture(bubble(), "Guide_level_");
        return text ? text->getPictureName() : "";
    }
    platform::Armature* hand() {
        platform::Sprite* root = layer().getGuideLayer();
        if (!root) return nullptr;
        for (platform::Node* child : root->getChildren()) {
            if (auto* armature = dynamic_cast<platform::Armature*>(child)) return armature;
        }
        return nullptr;
    }
    static std::string normalPicture(platform::Button* button) {
        for (platform::Node* child : button->getChildren()) {
            if (auto* sprite = dynamic_cast<platform::Sprite*>(child)) return sprite->getPictureName();
        }
        return "";
    }
    // z of every piece on the board, except those listed with their expected z.
    void expectPieceZ(const std::vector<std::pair<std::pair<int, int>, int>>& raised = {}) {
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                EItemBase* item = piece(column, row);
                if (!item) continue;
                // Pieces that are not listed must lie at the normal z, so a call without a list
                // also proves that no piece was left raised. Holes are skipped.
                int expected = kPieceZ;
                for (const auto& entry : raised) {
                    if (entry.first == std::make_pair(column, row)) expected = entry.second;
                }
                EXPECT_EQ(item->getLocalZOrder(), expected) << "piece (" << column << ", " << row << ")";
            }
        }
    }
    void expectGuideEnded() {
        EXPECT_FALSE(guideShown());
        EXPECT_EQ(layer().getGuideLayer(), nullptr);
        EXPECT_FALSE(veilShown());
        // The veil also serves the item selection, so the guide has to give it back at its resting
        // z of 1000 after having lifted it to 100000.
        EXPECT_EQ(layer().getDimLayer()->getLocalZOrder(), 1000);
        expectPieceZ();
    }
};

// One guided level that asks for a tap on the board. Cells are given as column and row, tap points
// in window coordinates.
struct TapGuideCase {
    int level;
    Cells raised;
    std::string text;
    std::vector<Vec2> refused;  // just outside each edge of the accepted area
    Vec2 accepted;              // on its edges
};

// GoogleTest finds this by its name and the argument's type and prints the level in messages;
// without it the struct would appear as raw bytes.
void PrintTo(const TapGuideCase& c, std::ostream* os) { *os << "level " << c.level; }

// The fixture is already a GoogleTest test class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class EItemLayerTapGuide : public EItemLayerGuide, public ::testing::WithParamInterface<TapGuideCase> {};

TEST_P(EItemLayerTapGuide, RaisesItsPiecesAndPassesOnOnlyATapInItsArea) {
    const TapGuideCase& c = GetParam();
    openRealLevel(c.level);
    // At 4.85 s neither the guide nor its veil may be there, which together with the checks after
    // the opening pins the start to a narrow span.
    stepTo(kGuideStarts - 0.05);
    EXPECT_FALSE(guideShown());
    EXPECT_FALSE(veilShown());
    skipOpening();

    ASSERT_TRUE(guideShown());
    EXPECT_TRUE(veilShown());
    EXPECT_EQ(layer().getDimLayer()->getLocalZOrder(), 100000);
    EXPECT_EQ(bubbleText(), c.text);
    ASSERT_NE(hand(), nullptr);
    std::vector<std::pair<std::pair<int, int>, int>> raised;
    // Raised pieces are expected at 100000 plus their row: rows 3, 4 and 5 give 100003, 100004 and
    // 100005, over the veil's 100000 and in the same order among themselves as their rows.
    for (const auto& cell : c.raised) raised.push_back({cell, 100000 + cell.second});
    expectPieceZ(raised);

    const int lives = profile().m_iLife;
    // Holding references keeps pieces alive for the later comparison even if a tap should wrongly
    // clear them. A hole is stored as null and passes the check.
    std::vector<RefPtr<EItemBase>> board;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column) board.emplace_back(piece(column, row));
    for (const Vec2& point : c.refused) {
        SCOPED_TRACE("tap at (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")");
        stepSeconds(1.1f);
        tapPoint(point);
        EXPECT_TRUE(guideShown());
        EXPECT_TRUE(veilShown());
    }
    for (const auto& item : board) EXPECT_TRUE(!item || onBoard(item.get()));
    // A move would have cost lives, so an unchanged number shows that the refused taps did not
    // reach the rules, even where the board looks the same.
    EXPECT_EQ(profile().m_iLife, lives);

    stepSeconds(1.1f);
    tapPoint(c.accepted);
    expectGuideEnded();
    EXPECT_EQ(profile().m_iLife, lives - 5);  // the guided tap is the level's first move
    // Gives the fall and refill time to happen, so that the second z check also covers pieces that
    // arrived after the guide closed.
    stepSeconds(3);
    expectPieceZ();
}

// The accepted area reaches 33 points each way from the centres of its outer cells. Column 4 is at
// x 320, so level 0 takes x from 287 to 353 and refuses 286 and 354. Its rows 3 to 5 have their
// centres at kB + 325 down to kB + 195, which gives y from kB + 162 to kB + 358. The refused
// points lie one point beyond, and the accepted one sits in a corner, so a shift of a single point
// in either direction shows.
INSTANTIATE_TEST_SUITE_P(
    Levels, EItemLayerTapGuide,
    ::testing::Values(
        TapGuideCase{0,
                     {{4, 3}, {4, 4}, {4, 5}},
                     "Guide_level_1.png",
                     {{286, kB + 260}, {354, kB + 260}, {320, kB + 161}, {320, kB + 359}, {100, 100}},
                     {287, kB + 162}},
        TapGuideCase{1,
                     {{4, 3}, {4, 4}, {4, 5}, {3, 4}, {3, 5}},
                     "Guide_level_2.png",
                     {{221, kB + 260}, {354, kB + 260}, {300, kB + 161}, {300, kB + 359}},
                     {353, kB + 358}},
        TapGuideCase{4,
                     {{4, 4}},
                     "Guide_level_4.png",
                     {{286, kB + 260}, {354, kB + 260}, {320, kB + 226}, {320, kB + 294}},
                     {353, kB + 227}},
        TapGuideCase{5,
                     {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}},
                     "Guide_level_5.png",
                     {{156, kB + 260}, {224, kB + 260}, {190, kB - 34}, {190, kB + 554}},
                     {157, kB + 553}}),
    [](const ::testing::TestParamInfo<TapGuideCase>& info) {
        // Becomes the last part of the test's name, so it must differ for each case; the level
        // number is enough while no level is listed twice.
        return "Level" + std::to_string(info.param.level);
    });

TEST_F(EItemLayerGuide, FirstLevelsGuidedTapMakesTheMoveOnTheRaisedGroup) {
    openGuided(0);
    // Taken before any tap, as the cells hold other pieces or none after the move. Later checks go
    // by object and not by cell.
    std::vector<RefPtr<EItemBase>> group;
    for (int row = 3; row <= 5; ++row) group.emplace_back(piece(4, row));
    // A piece beside the group that must survive. It may have moved by then, which does not matter
    // to onBoard.
    RefPtr<EItemBase> neighbour(piece(3, 4));

    // Row 8 has its centre at y 256 and reaches down to 223, so y 100 is below the board
    // altogether.
    tapPoint({100, 100});
    EXPECT_TRUE(guideShown());
    for (const auto& item : group) EXPECT_TRUE(onBoard(item.get()));

    stepSeconds(1.1f);
    tapPoint({320, kB + 260});
    for (const auto& item : group) EXPECT_FALSE(onBoard(item.get()));
    EXPECT_TRUE(onBoard(neighbour.get()));
    expectGuideEnded();
}

// A level opened with or without a recorded score, in neither case with a guide.
struct UnguidedCase {
    int level;
    bool recorded;
};

class EItemLayerNoGuide : public EItemLayerGuide, public ::testing::WithParamInterface<UnguidedCase> {};

TEST_P(EItemLayerNoGuide, ShowsNoVeilAndLeavesTheBoardAndBarOpen) {
    const UnguidedCase& c = GetParam();
    // Has to be in the profile before the level opens, so that the screen finds the level already
    // passed. What counts is that there is an entry; the tests attach no meaning to 1500.
    if (c.recorded) profile().m_mapLevelScore[c.level] = 1500;
    openRealLevel(c.level);
    skipOpening();
    stepSeconds(0.5f);
    EXPECT_FALSE(guideShown());
    EXPECT_FALSE(veilShown());
    expectPieceZ();
    // Starts at 1 because these are the buttons the item guide locks; item 0 is the one it leaves
    // open.
    for (int item = 1; item < EItemLayer::kItemCount; ++item)
        EXPECT_TRUE(layer().getItemButton(item)->isTouchEnabled());
    EXPECT_EQ(layer().getBottomBar()->getLocalZOrder(), 0);

    // A tap reaches the board: the first move takes the level's lives.
    const int lives = profile().m_iLife;
    tapCell(4, 4);
    EXPECT_EQ(profile().m_iLife, lives - 5);
}

// Levels 0 and 9 have a guide, which a recorded score must keep away. Level 3 has none, so it is
// opened without a score.
INSTANTIATE_TEST_SUITE_P(Levels, EItemLayerNoGuide,
                         ::testing::Values(UnguidedCase{0, true}, UnguidedCase{3, false},
                                           UnguidedCase{9, true}),
                         [](const ::testing::TestParamInfo<UnguidedCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.recorded ? "Passed" : "");
                         });

TEST_F(EItemLayerGuide, TheIdleHintWaitsUntilTheGuideIsDone) {
    // The hint would ring another group than the guide's; after the guided tap it is back.
    openGuided(0);
    ASSERT_TRUE(guideShown());
    // Eighty ticks of 0.1 s make 8 s of idle play. Looking at each tick catches a hint that shows
    // only briefly, and the assertion stops at the first one with its time.
    for (int tick = 0; tick < 80; ++tick) {
        stepSeconds(0.1f);
        ASSERT_FALSE(logic().getHintShown()) << "at " << secondsSinceOpen() << " s";
    }
    tapCell(4, 4);
    ASSERT_FALSE(guideShown());
    bool hinted = false;
    // Waits at most 10 s and stops at the first tick with a hint, so the test does not depend on
    // the exact idle delay or on how long the hint stays.
    for (int tick = 0; tick < 100 && !hinted; ++tick) {
        stepSeconds(0.1f);
        hinted = logic().getHintShown();
    }
    EXPECT_TRUE(hinted) << "idle play shows the hint again";
}

TEST_F(EItemLayerGuide, MarkerGuideTurnsItsPageOnTheFirstTapAndEndsOnTheSecondWithoutAMove) {
    openGuided(2);
    ASSERT_TRUE(guideShown());
    EXPECT_EQ(hand(), nullptr);
    EXPECT_EQ(bubbleText(), "Guide_level_3.png");
    platform::Sprite* marker = childPicture(bubble(), "Guide_biaoji.png");
    platform::Sprite* hint = childPicture(bubble(), "Guide_touch.png");
    platform::Sprite* mascot = childPicture(layer().getGuideLayer(), "Guide_tumbi.png");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(mascot, nullptr);

    // The bubble settles; the marker sways and the hint blinks for as long as the page shows.
    stepSeconds(6);
    EXPECT_EQ(bubble()->getPosition(), Vec2(344, kHeight - 220));
    const float markerX = marker->getPositionX();
    bool markerMoved = false;
    int brightest = 0, faintest = 255;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        markerMoved = markerMoved || marker->getPositionX() != markerX;
        brightest = std::max<int>(brightest, hint->getOpacity());
        faintest = std::min<int>(faintest, hint->getOpacity());
    }
    EXPECT_TRUE(markerMoved);
    EXPECT_GT(brightest, 200);
    EXPECT_LT(faintest, 150);
    EXPECT_GE(faintest, 110) << "it never fades out of sight";

    const int lives = profile().m_iLife;
    std::vector<RefPtr<EItemBase>> board;
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column) board.emplace_back(piece(column, row));

    const Vec2 before = marker->getPosition();
    tapCell(4, 4);
    EXPECT_TRUE(guideShown());
    EXPECT_EQ(bubbleText(), "Guide_level_3_1.png");
    EXPECT_FALSE(mascot->isVisible());
    EXPECT_FLOAT_EQ(marker->getRotationSkewY(), 180);
    EXPECT_NEAR(marker->getPositionX(), before.x + 406, 10.01);  // the sway goes on
    EXPECT_FLOAT_EQ(marker->getPositionY(), before.y - 25);

    stepSeconds(1.1f);
    tapCell(4, 4);
    expectGuideEnded();
    stepSeconds(2);
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(piece(column, row), board[row * 9 + column].get());
    EXPECT_EQ(profile().m_iLife, lives);
    EXPECT_TRUE(layer().getChargeLife());
}

TEST_F(EItemLayerGuide, ItemGuideWaitsForItemZeroThenUsesItOnTheCellItPointsAt) {
    profile().m_iItem[0] = 2;
    // Item 1 is owned as well, so that its refusal below comes from the guide's lock and not from
    // an empty stock.
    profile().m_iItem[1] = 2;
    openGuided(9);
    ASSERT_TRUE(guideShown());
    EXPECT_EQ(bubbleText(), "Guide_level_6_1.png");
    // One above the veil's 100000, which brings the item bar in front of it while the player has
    // to choose item 0.
    EXPECT_EQ(layer().getBottomBar()->getLocalZOrder(), 100001);
    for (int item = 1; item < EItemLayer::kItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        EXPECT_FALSE(layer().getItemButton(item)->isTouchEnabled());
        EXPECT_EQ(normalPicture(layer().getItemButton(item)),
                  "ui_game_item_0_" + std::to_string(item) + "_false.png");
    }
    RefPtr<EItemBase> target(piece(4, 3));

    // Locked items and the board are both swallowed while the guide waits.
    tapNode(layer().getItemButton(1));
    EXPECT_EQ(layer().getSelectItem(), -1);
    stepSeconds(1.1f);
    tapCell(4, 3);
    EXPECT_TRUE(onBoard(target.get()));
    EXPECT_TRUE(guideShown());

    tapNode(layer().getItemButton(0));
    EXPECT_EQ(layer().getSelectItem(), 0);
    EXPECT_EQ(layer().getGuideStep(), 1);
    EXPECT_EQ(bubbleText(), "Guide_level_6.png");
    ASSERT_NE(hand(), nullptr);
    // The centre of cell (4, 3) is (320, kB + 325), so the hand stands 65 points to the right of
    // it and 15 above.
    EXPECT_EQ(hand()->getPosition(), Vec2(385, kB + 340));
    // Not the 100000 plus row of the tap guides, which would give 100003 here: the item guide
    // raises its one target to a z of its own.
    EXPECT_EQ(target->getLocalZOrder(), 100010);
    EXPECT_EQ(layer().getBottomBar()->getLocalZOrder(), 1);
    for (int item = 1; item < EItemLayer::kItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        // The lock on the other items ends with the choice of item 0, while the guide itself goes
        // on until the target has been tapped.
        EXPECT_TRUE(layer().getItemButton(item)->isTouchEnabled());
        EXPECT_EQ(normalPicture(layer().getItemButton(item)),
                  "ui_game_item_0_" + std::to_string(item) + ".png");
    }

    // Off the cell nothing happens; on it item 0 is spent there.
    RefPtr<EItemBase> neighbour(piece(4, 4));
    stepSeconds(1.1f);
    tapCell(4, 4);
    EXPECT_TRUE(guideShown());
    EXPECT_TRUE(onBoard(neighbour.get()));
    stepSeconds(1.1f);
    tapCell(4, 3);
    EXPECT_FALSE(onBoard(target.get()));
    EXPECT_TRUE(onBoard(neighbour.get()));
    EXPECT_EQ(profile().m_iItem[0], 1);
    expectGuideEnded();
    stepSeconds(3);
    expectPieceZ();
    EXPECT_EQ(layer().getSelectItem(), -1);

    // Nothing is left to catch the player's next tap: it plays.
    EXPECT_FALSE(layer().getBgButton()->isTouchEnabled());
    // The refill changes the board, so the group is searched for and not named by a fixed cell.
    // Without one the tap would prove nothing, hence the assertion.
    const std::pair<int, int> cell = groupCell();
    ASSERT_GE(cell.first, 0) << "the board has a group";
    RefPtr<EItemBase> grouped(piece(cell.first, cell.second));
    tapCell(cell.first, cell.second);
    EXPECT_FALSE(onBoard(grouped.get()));
}

// How many of item 0 the player owns before the level opens, and how many once the guide has
// begun.
struct GiftCase {
    int owned;
    int afterStart;
};

class EItemLayerItemGuideGift : public EItemLayerGuide, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(EItemLayerItemGuideGift, APlayerWithoutItemZeroGetsOneAndCanFollowTheGuide) {
    const GiftCase& c = GetParam();
    profile().m_iItem[0] = c.owned;
    openRealLevel(9);
    // Just before the guide begins the number must still be the old one, so the gift comes with
    // the guide and not with the opening of the level.
    stepTo(kGuideStarts - 0.05);
    EXPECT_EQ(profile().m_iItem[0], c.owned);
    skipOpening();
    ASSERT_TRUE(guideShown());
    EXPECT_EQ(profile().m_iItem[0], c.afterStart);
    // The gift is stored at once, not at the next bookkeeping tick.
    if (c.owned < 1) {
        // The default of -7 cannot be mistaken for a stored amount, while 0 or -1 could be. Item 0
        // is kept under the key "ITEM1", so the keys count from 1.
        EXPECT_EQ(platform::KeyValueStore::getInstance().getIntegerForKey("ITEM1", -7), 1);
    }
    EXPECT_EQ(layer().getItemCount(0)->getString(), std::to_string(c.afterStart));

    tapNode(layer().getItemButton(0));
    ASSERT_EQ(layer().getSelectItem(), 0);
    RefPtr<EItemBase> target(piece(4, 3));
    stepSeconds(1.1f);
    tapCell(4, 3);
    EXPECT_FALSE(onBoard(target.get()));
    // A gift is used up by the guide it was given for: 0 owned becomes 1 and ends at 0. A player
    // with 3 gets none and ends at 2.
    EXPECT_EQ(profile().m_iItem[0], c.afterStart - 1);
    expectGuideEnded();
}

// A profile read without the key holds −1: that player owns none either.
INSTANTIATE_TEST_SUITE_P(Owned, EItemLayerItemGuideGift,
                         ::testing::Values(GiftCase{0, 1}, GiftCase{-1, 1}, GiftCase{3, 3}),
                         [](const ::testing::TestParamInfo<GiftCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign of -1 cannot appear and that case gets a word instead.
                             return info.param.owned < 0 ? std::string("Missing")
                                                         : "Owned" + std::to_string(info.param.owned);
                         });

}  // namespace
