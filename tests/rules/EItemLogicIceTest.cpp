// Ice growth and the group-size marks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;

namespace {

// Builds ice with chosen neighbours, posts the notice that makes it grow, and compares the ice
// cells before and after. The mark tests instead lay a group along row 6 and read the cover type
// of its pieces, either after a direct upCover() or through the timer in update(). Random choices
// follow the seed given to build(), so tests that depend on a draw repeat over several seeds.
class EItemLogicIce : public testing_support::BoardTest {
protected:
    void growIce() { platform::NotificationCenter::getInstance().postNotification(notice::kRandIce); }
    // Cells come out column by column, top to bottom, so lists taken before and after growth can
    // be compared directly. The growth cases leave cells without a piece, so kind() has to answer
    // for those too.
    Cells iceCells() {
        Cells cells;
        for (int c = 0; c < 9; ++c) {
            for (int r = 0; r < 9; ++r) {
                if (kind(c, r) == Star_Ice) cells.push_back({c, r});
            }
        }
        return cells;
    }
};

struct GrowthCase {
    const char* name;
    Cells holes, blocks, ice, empty;  // around the ice at (4, 4); `empty` cells are taken off
    bool emptyHasTile;                // the layout code of the empty cells: 5, or 0 (no tile)
    Cell grown;                       // (-1, -1): nothing grows
};

TEST_F(EItemLogicIce, IceGrowsIntoTheFirstNeighbourThatTakesIt) {
    // Up wins when everything is open, and right comes before down. Left is closed whenever up is,
    // so these cases do not settle its place in the order.
    const GrowthCase cases[] = {
        {"colour pieces all round: up first", {}, {}, {}, {}, true, {4, 3}},
        {"hole above, block left: right", {{4, 3}}, {{3, 4}}, {}, {}, true, {5, 4}},
        {"only below is a colour piece", {{4, 3}}, {{3, 4}}, {{5, 4}}, {}, true, {4, 5}},
        {"walled in by holes", {{4, 3}, {4, 5}, {3, 4}, {5, 4}}, {}, {}, {}, true, {-1, -1}},
        {"an empty cell with a tile", {{4, 3}}, {{3, 4}}, {}, {{5, 4}}, true, {5, 4}},
        {"an empty cell without a tile is skipped", {{4, 3}}, {{3, 4}}, {}, {{5, 4}}, false, {4, 5}},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardLayout layout;
        layout.set(4, 4, Star_Ice).set(c.holes, Star_Hole).set(c.blocks, Star_Block).set(c.ice, Star_Ice);
        // Code 5 first puts a piece on the cell, and taking it off leaves a bare tile that ice may
        // fill. Code 0 gives the cell no tile, so growth passes it by and goes down to (4, 5).
        layout.set(c.empty, c.emptyHasTile ? 5 : 0);
        build(layout);
        for (const Cell& cell : c.empty) logic().removeFromArray(item(cell.first, cell.second));
        Cells before = iceCells();
        // Remembered before the growth: a null target means the ice must be a new piece, otherwise
        // the same object has to change its kind.
        EItemBase* target = c.grown.first >= 0 ? item(c.grown.first, c.grown.second) : nullptr;
        notices().clear();

        growIce();

        Cells after = iceCells();
        if (c.grown.first < 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after.size(), before.size() + 1);
        EItemStar* grown = star(c.grown.first, c.grown.second);
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(grown->getKind(), Star_Ice);
        EXPECT_EQ(grown->getcoverType(), 0);
        if (target) {
            EXPECT_EQ(grown, target);  // the piece itself turns to ice
            EXPECT_EQ(notices().count(notice::kAddChild), 0);
        } else {
            // A new piece must be announced and arrive with its tile, screen position and z order
            // already set; a converted piece has all this from before.
            EXPECT_EQ(notices().objects(notice::kAddChild), std::vector<platform::Ref*>{grown});
            EXPECT_EQ(grown->getEItemBaseLogic()->getTilePosition(),
                      platform::Vec2(c.grown.first, c.grown.second));
            EXPECT_EQ(grown->getPosition(), logic().getItemPosition(c.grown.first, c.grown.second));
            EXPECT_EQ(grown->getLocalZOrder(), board::kPieceZ);
        }
    }
}

TEST_F(EItemLogicIce, IceFillsTheEmptyCellUnderWood) {
    // Blocks close the ice at (5, 3) above, right and below, so the emptied cell on its left is
    // the one way out.
    build(BoardLayout().set(4, 2, Star_Wood).set(5, 3, Star_Ice).set({{5, 2}, {6, 3}, {5, 4}}, Star_Block));
    logic().removeFromArray(item(4, 3));
    EItemList moved;
    logic().drop(moved);  // the wood holds the cell empty
    ASSERT_EQ(item(4, 3), nullptr);
    growIce();
    EXPECT_EQ(kind(4, 3), Star_Ice);
    EXPECT_EQ(notices().count(notice::kAddChild), 1);
}

TEST_F(EItemLogicIce, TheLastIceCollectedIsNeverTriedFirst) {
    // Three ice pieces, collected in column order; each can grow upward.
    std::set<Cell> grownAt;
    for (long seed = 1; seed <= 40; ++seed) {
        // The first try is drawn from the ice at columns 1 and 4, and the one at column 7 is left
        // out of the draw. Forty seeds are plenty to see both. Ice starts in row 4, so ice in row
        // 3 is new.
        build(BoardLayout().set({{1, 4}, {4, 4}, {7, 4}}, Star_Ice), {}, seed);
        growIce();
        for (const Cell& cell : iceCells()) {
            if (cell.second == 3) grownAt.insert(cell);
        }
    }
    EXPECT_EQ(grownAt, (std::set<Cell>{{1, 3}, {4, 3}}));
}

TEST_F(EItemLogicIce, AWalledInIceGivesWayToTheNext) {
    // The first ice is walled in; the second grows even when the first is drawn.
    BoardLayout layout;
    // With three pieces of ice the draw falls on (1, 1) or (6, 6). All four neighbours of (1, 1)
    // are blocks, so that draw passes on to (6, 6), and either way the ice grows up to (6, 5).
    layout.set({{1, 1}, {6, 6}, {8, 8}}, Star_Ice).set({{1, 0}, {0, 1}, {2, 1}, {1, 2}}, Star_Block);
    for (long seed = 1; seed <= 10; ++seed) {
        build(layout, {}, seed);
        growIce();
        EXPECT_EQ(kind(6, 5), Star_Ice) << seed;
    }
}

struct MarkCase {
    int size;
    int mark;
};

TEST_F(EItemLogicIce, EveryPieceOfAGroupShowsWhichPropATapWouldLeave) {
    // Below five there is no mark; five and six share mark 1, then each further piece up to nine
    // raises it by one.
    const MarkCase cases[] = {{1, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 2}, {8, 3}, {9, 4}};
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.size);
        Cells group;
        for (int column = 0; column < c.size; ++column) group.push_back({column, 6});
        build(BoardLayout().set(group, 1).set(0, 0, Star_Ice).set(1, 0, Star_Fruit1));
        // A stale mark is put on first, so that the small groups prove it is cleared and not
        // merely never set.
        for (const Cell& cell : group) star(cell.first, cell.second)->setcoverType(3);
        star(0, 0)->setcoverType(2);
        star(1, 0)->setcoverType(2);
        logic().upCover();
        for (const Cell& cell : group) EXPECT_EQ(star(cell.first, cell.second)->getcoverType(), c.mark);
        EXPECT_EQ(star(0, 0)->getcoverType(), 0);  // ice is a group of one
        EXPECT_EQ(star(1, 0)->getcoverType(), 2);  // fruit drops out of its group and keeps its mark
    }
}

TEST_F(EItemLogicIce, MarksRefreshEveryHalfSecondEvenPausedAndALockedPieceKeepsItsMark) {
    Cells group;
    for (int column = 0; column < 7; ++column) group.push_back({column, 6});
    build(BoardLayout().set(group, 2));
    logic().setPause(true);
    logic().update(0.5f);  // exactly 500 ms is not yet above 500
    EXPECT_EQ(star(0, 6)->getcoverType(), 0);
    logic().update(0.016f);
    for (const Cell& cell : group) EXPECT_EQ(star(cell.first, cell.second)->getcoverType(), 2);

    star(6, 6)->getEItemBaseLogic()->setLocked(true);
    // 32 frames are 512 ms, enough for another refresh. The locked end piece no longer counts, so
    // seven become six and the mark drops from 2 to 1.
    updateFrames(32);
    for (int column = 0; column < 6; ++column) EXPECT_EQ(star(column, 6)->getcoverType(), 1) << column;
    EXPECT_EQ(star(6, 6)->getcoverType(), 2);
}

}  // namespace
