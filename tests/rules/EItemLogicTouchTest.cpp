// A tap on the board: groups, neighbour effects, fruit, the leftover prop, points and steps.
#include <gtest/gtest.h>

#include <limits>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"
#include "platform/base/Assert.h"
#include "platform/scene/Sprite.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;
using testing_support::Move;

namespace {

class EItemLogicTouch : public testing_support::BoardTest {
protected:
    EGameData& data() { return *EGameData::getInstance(); }
};

// Both ends are included, and cells are pairs of column then row: rowCells(4, 0, 2) gives (0,4),
// (1,4) and (2,4). The list is empty when `to` is below `from`.
Cells rowCells(int row, int from, int to) {
    Cells cells;
    for (int column = from; column <= to; ++column) cells.push_back({column, row});
    return cells;
}

// One row of the table: a group of `size` pieces of one colour, with the points and the prop that
// a tap on it must give.
struct GroupCase {
    int size;
    int colour;
    int points;    // 0: a void move
    int propKind;  // left at the tapped cell, 0 for none
};

// Each case lays one group in row 4 and taps its left end. The outcome falls into three kinds: a
// void move, points with an empty cell left behind, and points with a prop in the tapped cell. The
// colour matters as well as the size, since nine pieces leave Prop_Tong1 for colour 1 and
// Prop_Tong3 for colour 3.
TEST_F(EItemLogicTouch, GroupSizeDecidesPointsStepAndLeftoverProp) {
    const GroupCase cases[] = {
        {1, 1, 0, 0},          {2, 3, 100, 0},         {5, 1, 250, Prop_Heng},  {6, 1, 359, Prop_Heng},
        {7, 2, 420, Prop_Shu}, {8, 3, 480, Prop_Bomb}, {9, 1, 540, Prop_Tong1}, {9, 3, 540, Prop_Tong3},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "group of " << c.size << " of colour " << c.colour);
        Cells group = rowCells(4, 0, c.size - 1);
        build(BoardLayout().set(group, c.colour));
        // The counts below are meant for this tap alone, so whatever earlier cases or the building
        // of the board recorded is dropped first.
        notices().clear();
        audio().clear();
        // Taken before the tap, because afterwards the cell may be empty or hold the prop.
        platform::Ref* tapped = item(0, 4);

        Move move = tap(0, 4);

        EXPECT_EQ(move.count, c.size);
        EXPECT_EQ(static_cast<int>(move.list.size()), c.size);
        // A void move still lists the lone piece and counts it as 1, but it leaves the piece in
        // place and changes neither score nor steps.
        if (c.points == 0) {
            EXPECT_EQ(item(0, 4), tapped);
            EXPECT_EQ(data().getRunScore(), 0);
            EXPECT_EQ(data().getRunSteps(), 0);
            EXPECT_EQ(notices().count(notice::kStepRefresh), 0);
            continue;
        }
        EXPECT_EQ(data().getRunScore(), c.points);
        EXPECT_EQ(data().getRunSteps(), 1);
        EXPECT_EQ(notices().count(notice::kStepRefresh), 1);
        // Starts at column 1 because the tapped cell, column 0, may hold a prop and is checked
        // separately.
        for (int column = 1; column < c.size; ++column) EXPECT_EQ(item(column, 4), nullptr) << column;
        if (c.propKind == 0) {
            EXPECT_EQ(item(0, 4), nullptr);
            EXPECT_EQ(notices().count(notice::kProp), 0);
            continue;
        }
        auto* prop = dynamic_cast<EItemProp*>(item(0, 4));
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->getKind(), c.propKind);
        EXPECT_EQ(prop->getEItemBaseLogic()->getTilePosition(), platform::Vec2(0, 4));
        EXPECT_EQ(prop->getEItemBaseLogic()->getTargetPosition(), logic().getItemPosition(0, 4));
        EXPECT_EQ(prop->getLocalZOrder(), board::kPieceZ);
        // The notice carries the prop itself as its object, and it is posted exactly once.
        ASSERT_EQ(notices().objects(notice::kProp), std::vector<platform::Ref*>{prop});
        EXPECT_EQ(audio().countFile("playEffect", "propAdd.mp3"), 1);
        // The tapped piece stays listed for the screen to animate, though the prop took its cell.
        EXPECT_EQ(move.list.front().get(), tapped);
    }
}

// Six pieces score 359, so the label needs three digit sprites as children, in reading order. They
// lie 16 units apart, at x = 0, 16 and 32, and the label itself sits where the tapped piece is.
TEST_F(EItemLogicTouch, ScoreLabelCarriesTheDigitsOfThePoints) {
    build(BoardLayout().set(rowCells(4, 0, 5), 1));
    Move move = tap(0, 4);

    auto labels = notices().objects(notice::kShowScore);
    ASSERT_EQ(labels.size(), 1u);
    auto* label = dynamic_cast<platform::Sprite*>(labels[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), move.list.front()->getPosition());
    const char* shown[] = {"num_score_3.png", "num_score_5.png", "num_score_9.png"};  // 359
    ASSERT_EQ(label->getChildrenCount(), 3u);
    for (int k = 0; k < 3; ++k) {
        auto* digit = dynamic_cast<platform::Sprite*>(label->getChildren()[k]);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->getPosition(), platform::Vec2(16.0f * k, 0)) << k;
        EXPECT_TRUE(digit->isVisible()) << k;
        EXPECT_EQ(digit->getPictureName(), shown[k]);
    }
}

// In a two by two square every piece can be reached from two sides, so a search that did not mark
// visited pieces would list some twice. The order is checked too: it runs round the square from
// the tapped piece. Four pieces at 50 points give 200.
TEST_F(EItemLogicTouch, ASquareGroupListsEachPieceOnce) {
    build(BoardLayout().set({{3, 3}, {4, 3}, {3, 4}, {4, 4}}, 2));
    Move move = tap(3, 3);
    EXPECT_EQ(move.count, 4);
    EXPECT_EQ(cellsOf(move.list), (Cells{{3, 3}, {4, 3}, {4, 4}, {3, 4}}));
    EXPECT_EQ(data().getRunScore(), 200);
}

TEST_F(EItemLogicTouch, IceNextToAGroupBreaksAndIsAnnouncedTwice) {
    build(BoardLayout().set(rowCells(4, 2, 4), 1).set(3, 5, Star_Ice));
    Move move = tap(2, 4);
    // The count covers the three coloured pieces only, while the list also holds the ice. The
    // points follow the list: four items give 200, where three would give 150.
    EXPECT_EQ(move.count, 3);
    EXPECT_EQ(move.list.size(), 4u);
    EXPECT_EQ(data().getRunScore(), 200);
    EXPECT_EQ(item(3, 5), nullptr);
    // Once when the group reaches it, once when the move's items are counted.
    EXPECT_EQ(notices().count(notice::kChangeIce), 2);
}

// The pair lies at (2,4) and (3,4), with the blocker above its left piece and a block above its
// right one. The blocker joins the list and the points, 3 items for 150, but not the count, which
// stays at 2. The block joins neither.
TEST_F(EItemLogicTouch, ClodAndWoodBreakWithTheGroupWithoutCounting) {
    for (int blocker : {Star_Clod, Star_Wood}) {
        SCOPED_TRACE(blocker);
        build(BoardLayout().set(rowCells(4, 2, 3), 1).set(2, 3, blocker).set(3, 3, Star_Block));
        Move move = tap(3, 4);
        EXPECT_EQ(move.count, 2);
        EXPECT_EQ(move.list.size(), 3u);
        EXPECT_EQ(item(2, 3), nullptr);
        EXPECT_NE(item(3, 3), nullptr);  // a block never breaks
        EXPECT_EQ(data().getRunScore(), 150);
        EXPECT_EQ(notices().count(notice::kChangeIce), 0);
    }
}

// Each pair borders two parts of the fruit, so a hit counted per touching piece would take two off
// at once. The counter must go 3, 2, 1 instead, one step for each move.
TEST_F(EItemLogicTouch, FruitIsHitOncePerMoveAndLeavesOnTheThirdHit) {
    // Fruit at (4,4)-(5,5); three pairs touch it from above (two parts), the left and below.
    BoardLayout layout;
    layout.set(4, 4, Star_Fruit1).set(5, 4, Star_Fruit2).set(4, 5, Star_Fruit3).set(5, 5, Star_Fruit4);
    layout.set({{4, 3}, {5, 3}}, 1).set({{3, 4}, {3, 5}}, 2).set({{4, 6}, {5, 6}}, 3);
    build(layout);
    const Cells parts = {{4, 4}, {5, 4}, {4, 5}, {5, 5}};
    const Cell taps[] = {{4, 3}, {3, 4}, {4, 6}};
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        Move move = tap(taps[hit - 1].first, taps[hit - 1].second);
        EXPECT_EQ(move.count, 2);
        if (hit < 3) {
            // The four parts keep the same counter, so the two parts the pair does not touch go
            // down as well: to 2 after the first hit and to 1 after the second.
            for (const Cell& part : parts) EXPECT_EQ(star(part.first, part.second)->getDelNum(), 3 - hit);
            EXPECT_EQ(move.list.size(), 2u);
        } else {
            // The third hit lists the two pieces and all four parts. Those six items score 359,
            // which is the last term of the total below.
            EXPECT_EQ(move.list.size(), 6u);
            for (const Cell& part : parts) EXPECT_EQ(item(part.first, part.second), nullptr);
        }
    }
    EXPECT_EQ(data().getRunScore(), 100 + 100 + 359);
}

// The lock at (2,4) splits a row of four equal pieces. The piece at (3,4) has the right colour,
// but it can be reached only through the locked one, so it stays too.
TEST_F(EItemLogicTouch, ALockedPieceStopsTheGroup) {
    build(BoardLayout().set(rowCells(4, 0, 3), 2));
    item(2, 4)->getEItemBaseLogic()->setLocked(true);
    Move move = tap(0, 4);
    EXPECT_EQ(cellsOf(move.list), (Cells{{0, 4}, {1, 4}}));
    EXPECT_NE(item(2, 4), nullptr);
    EXPECT_NE(item(3, 4), nullptr);
}

TEST_F(EItemLogicTouch, WhilePausedAMoveScoresWithoutSpendingAStep) {
    build(BoardLayout().set(rowCells(4, 0, 1), 1));
    logic().setPause(true);
    tap(0, 4);
    EXPECT_EQ(data().getRunScore(), 100);
    EXPECT_EQ(data().getRunSteps(), 0);
    EXPECT_EQ(notices().count(notice::kStepRefresh), 0);
}

TEST_F(EItemLogicTouch, TapsOnNothingTappableChangeNothingAndKeepTheHint) {
    BoardLayout layout;
    // Without a possible group there would be nothing for beginFlash to show, and the checks that
    // the hint survives would prove nothing.
    layout.set({{7, 0}, {8, 0}}, 1);  // a group for the hint
    layout.set(1, 1, Star_Ice).set(2, 1, Star_Clod).set(3, 1, Star_Wood).set(4, 1, Star_Block);
    layout.set(5, 1, Star_Fruit1).set(6, 1, Star_Fruit2).set(5, 2, Star_Fruit3).set(6, 2, Star_Fruit4);
    layout.set(1, 3, Star_Food0).set(2, 3, Star_Food3);
    build(layout);
    // Empties the cell (4,4), which makes it the last of the targets: a tap inside the board where
    // no piece lies.
    logic().removeFromArray(item(4, 4));
    const Cell targets[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {1, 3}, {2, 3}, {4, 4}};
    const float far = 1e12f;  // beyond what a cell number can hold
    // Every ordered comparison with NaN is false, so a bounds check that only asks whether a point
    // lies beyond an edge would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Apart from the origin, each point has one bad coordinate and keeps the other at 500 or 300,
    // so the check of each axis is tested without help from the other.
    const platform::Vec2 outside[] = {{0, 0},     {27.5f, 500}, {640, 500}, {300, 1100}, {300, 200},
                                      {far, 500}, {300, far},   {nan, 500}, {300, nan}};
    logic().beginFlash();
    ASSERT_TRUE(logic().getHintShown());
    notices().clear();

    // The recorder is not cleared between taps, so the check for no notices covers all the taps
    // made so far, not just the latest.
    auto expectNothing = [&](const Move& move) {
        EXPECT_TRUE(move.list.empty());
        EXPECT_EQ(move.count, 0);
        EXPECT_TRUE(logic().getHintShown());
        EXPECT_EQ(data().getRunSteps(), 0);
        EXPECT_EQ(data().getRunScore(), 0);
        EXPECT_TRUE(notices().names().empty());
    };
    for (const Cell& cell : targets) {
        SCOPED_TRACE(testing::Message() << cell.first << "," << cell.second);
        expectNothing(tap(cell.first, cell.second));
    }
    for (const platform::Vec2& point : outside) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        Move move;
        logic().touch(point, move.list, move.count, move.itemKind, 0);
        expectNothing(move);
    }
    EXPECT_EQ(star(5, 1)->getDelNum(), 3);
}

// Unlike a tap on a blocker or an empty cell, a tap on a single coloured piece finds a group, of
// size 1. That is enough to end the hint but not to spend a step or remove the piece.
TEST_F(EItemLogicTouch, ALonePieceIsAVoidMoveThatOnlyEndsTheHint) {
    build(BoardLayout().set({{7, 0}, {8, 0}}, 1));
    logic().beginFlash();
    Move move = tap(4, 4);
    EXPECT_EQ(move.count, 1);
    EXPECT_EQ(cellsOf(move.list), (Cells{{4, 4}}));
    EXPECT_NE(item(4, 4), nullptr);
    EXPECT_FALSE(logic().getHintShown());
    EXPECT_EQ(data().getRunSteps(), 0);
}

struct TapPoint {
    float dx, dy;  // from the centre of cell (4, 4)
    Cell expected;
};

// The points pin down a half-open square of side 65: an offset of -32 still belongs to the cell
// and 33 no longer does. Rows count downwards while y grows upwards, so 33 up lands in row 3 and
// 32.1 down in row 5.
TEST_F(EItemLogicTouch, EachCellAnswersASquareAroundItsCentre) {
    // One board serves all the points, because a tap on a lone piece removes nothing.
    build(BoardLayout());
    const TapPoint points[] = {
        {0, 0, {4, 4}},  {-32, -32, {4, 4}}, {32.9f, 32.9f, {4, 4}}, {-32.1f, 0, {3, 4}},
        {33, 0, {5, 4}}, {0, 33, {4, 3}},    {0, -32.1f, {4, 5}},
    };
    for (const TapPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.dx << "," << p.dy);
        Move move;
        logic().touch(logic().getItemPosition(4, 4) + platform::Vec2(p.dx, p.dy), move.list, move.count,
                      move.itemKind, 0);
        EXPECT_EQ(cellsOf(move.list), Cells{p.expected});
    }
}

TEST_F(EItemLogicTouch, SameItemWithoutAPieceIsReported) {
    build(BoardLayout());
    EXPECT_EQ(logic().isSameItem(nullptr, platform::Vec2(0, 0)), nullptr);
    EXPECT_TRUE(platform::AssertHook::reported("EItemLogic::isSameItem error"));
}

// The three pieces are found and listed as a group, yet the count stays 0, and with it the move is
// void: they remain on the board and no step is spent.
TEST_F(EItemLogicTouch, PiecesOfKindSevenGroupButNeverMakeAMove) {
    build(BoardLayout().set(rowCells(4, 0, 2), Star_Colour7));
    Move move = tap(0, 4);
    EXPECT_EQ(move.count, 0);
    EXPECT_EQ(move.list.size(), 3u);
    EXPECT_NE(item(0, 4), nullptr);
    EXPECT_EQ(data().getRunSteps(), 0);
}

}  // namespace

TEST_F(EItemLogicTouch, AScoreLabelTheScreenLetGoIsReusedWithTheNewPointsOnly) {
    // Groups of 2, 9, 2 and 2: points with different numbers of digits.
    build(BoardLayout()
              .set(rowCells(1, 0, 1), 1)
              .set(rowCells(4, 0, 8), 2)
              .set(rowCells(7, 0, 1), 3)
              .set(rowCells(8, 0, 1), 4));
    const platform::Sprite* previous = nullptr;
    platform::RefPtr<platform::Sprite> held;
    for (int row : {1, 4, 7, 8}) {
        // The four taps share one board and one running total, so the points of a tap are the
        // difference it makes.
        const int before = data().getRunScore();
        Move move = tap(0, row);
        const int points = data().getRunScore() - before;
        auto labels = notices().objects(notice::kShowScore);
        ASSERT_EQ(labels.size(), 1u) << row;
        auto* label = dynamic_cast<platform::Sprite*>(labels[0]);
        ASSERT_NE(label, nullptr) << row;
        if (row == 8) {
            EXPECT_NE(label, held.get()) << "a label something still holds is not taken";
        } else if (previous) {
            // `previous` is compared by address only and never followed, as the label may have
            // been released by then.
            EXPECT_EQ(label, previous) << "nothing held the last label: it comes back";
        }
        EXPECT_EQ(label->getPosition(), move.list.front()->getPosition()) << row;
        // The last round left its label at scale 0, so a reused label passes only if its scale is
        // set back to 1.
        EXPECT_EQ(label->getScaleX(), 1.0f) << row;
        const std::string digits = std::to_string(points);
        ASSERT_EQ(label->getChildrenCount(), digits.size()) << row;
        for (std::size_t k = 0; k < digits.size(); ++k) {
            auto* digit = dynamic_cast<platform::Sprite*>(label->getChildren()[k]);
            ASSERT_NE(digit, nullptr);
            EXPECT_EQ(digit->getPosition(), platform::Vec2(16.0f * static_cast<float>(k), 0)) << row;
            EXPECT_EQ(digit->getPictureName(), std::string("num_score_") + digits[k] + ".png") << row;
        }
        // The screen's float scaled it, and then let it go (the last one is kept).
        label->setScale(0);
        previous = label;
        // This extra reference keeps the label of row 7 alive, which forces the tap on row 8 to
        // use a different one.
        if (row == 7) held = label;
        // Forgetting the notices lets the next round expect exactly one label. Emptying the pool
        // carries out releases still due, which would otherwise keep this label in use.
        notices().clear();
        platform::AutoreleasePool::instance().clear();
    }
}
