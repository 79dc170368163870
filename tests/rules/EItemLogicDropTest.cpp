// The starting board, the colour draw, the geometry and the fall and refill after a move.
#include <gtest/gtest.h>

#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cells;
using testing_support::LevelKeys;

namespace {

// Items are addressed as (column, row) with row 0 at the top, while m_iSetting is indexed
// [row][column]. Mixing the two up goes unnoticed on the diagonal, where many of the codes below
// are placed.
class EItemLogicDrop : public testing_support::BoardTest {
protected:
    // Takes the items of column `column`, rows `from` … `to`, off the grid (a move removed them).
    void clearColumn(int column, int from, int to) {
        for (int row = from; row <= to; ++row) logic().removeFromArray(item(column, row));
    }
};

TEST_F(EItemLogicDrop, RandomCellsAreDrawnAndWrittenBackIntoTheLayout) {
    struct Case {
        const char* name;
        bool emptyLayout;
    };
    // There are two ways to ask for random pieces: -1 in each cell, or a level without a layout,
    // which sets m_bNoSetting.
    for (const Case& c : {Case{"all -1", false}, Case{"no layout", true}}) {
        SCOPED_TRACE(c.name);
        // Keeps a reference for the whole check, since the path without a layout creates its board
        // directly and not through build.
        platform::RefPtr<EItemLogic> board;
        if (c.emptyLayout) {
            loadLevel({});
            ASSERT_TRUE(EGameData::getInstance()->m_bNoSetting);
            board = EItemLogic::create();
        } else {
            board = &build(BoardLayout::filled(-1));
        }
        const EGameData& data = *EGameData::getInstance();
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                // The drawn colour has to replace the request for a random one, so that the level
                // data and the board agree afterwards.
                int written = data.m_iSetting[row][column];
                EXPECT_GE(written, 1);
                EXPECT_LE(written, 6);
                EXPECT_EQ(board->getItem(column, row)->getKind(), written);
            }
        }
    }
}

TEST_F(EItemLogicDrop, TheStartingBoardFollowsTheLayoutCodes) {
    BoardLayout layout;
    // Here 10002 becomes a prop, 0 a hole and -1 a drawn piece, while the star codes are taken as
    // they are.
    layout.set(3, 3, 10002).set(4, 4, 0).set(5, 5, Star_Ice).set(6, 6, -1).set(7, 7, Star_Fruit1);
    build(layout);
    const EGameData& data = *EGameData::getInstance();

    auto* prop = dynamic_cast<EItemProp*>(item(3, 3));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->getKind(), Prop_Shu);
    EXPECT_EQ(prop->getEItemBaseLogic()->getType(), ItemType_Prop);
    ASSERT_NE(star(4, 4), nullptr);
    EXPECT_EQ(kind(4, 4), Star_Hole);
    EXPECT_EQ(kind(5, 5), Star_Ice);
    // The colour is random, so it can only be compared with the value written back into the
    // layout.
    EXPECT_EQ(kind(6, 6), data.m_iSetting[6][6]);
    EXPECT_EQ(kind(7, 7), Star_Fruit1);
    EXPECT_EQ(star(7, 7)->getDelNum(), 3);
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            EItemBase* cell = item(column, row);
            // A hole is an item too, with a position and draw order like the others, so a fresh
            // board has no null cell.
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getEItemBaseLogic()->getTilePosition(), platform::Vec2(column, row));
            EXPECT_EQ(cell->getEItemBaseLogic()->getTargetPosition(), logic().getItemPosition(column, row));
            EXPECT_EQ(cell->getLocalZOrder(), board::kPieceZ);
        }
    }
}

TEST_F(EItemLogicDrop, CellCentresAreSixtyFivePointsApartFromTheWindowMiddle) {
    build(BoardLayout());
    // The test window is 1136 points high: the middle is at 568.
    EXPECT_EQ(logic().getItemPosition(0, 0), platform::Vec2(60, 776));
    EXPECT_EQ(logic().getItemPosition(8, 8), platform::Vec2(580, 256));
    // x is 60 + 65 * column and y is 776 - 65 * row, so (4, 3) gives 60 + 260 = 320 and 776 - 195
    // = 581. Row 0 lies 208 points above the middle, and y shrinks as the row grows.
    EXPECT_EQ(logic().getItemPosition(4, 3), platform::Vec2(320, 581));
}

TEST_F(EItemLogicDrop, WeightsDecideTheColourOfNewPieces) {
    struct Case {
        const char* weights;
        int only;  // the one colour drawn, 0 for a mix of all six
    };
    // The rows cover one weight, no weight at all, which ends at colour 6, a total other than 100,
    // and a nearly even split. With 99 on colour 3 and nothing else, all 600 draws must still be
    // 3.
    const Case cases[] = {
        {"100,0,0,0,0,0", 1}, {"0,0,0,0,0,0", 6}, {"0,0,99,0,0,0", 3}, {"17,17,17,16,16,16", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weights);
        build(BoardLayout(), LevelKeys{{"Probabily", c.weights}});
        // Indexed by colour, so slot 0 stays unused. The two asserts in the loop stop a bad draw
        // before it could write outside the array.
        int seen[7] = {};
        for (int i = 0; i < 600; ++i) {
            int drawn = logic().getItemType();
            ASSERT_GE(drawn, 1);
            ASSERT_LE(drawn, 6);
            ++seen[drawn];
        }
        for (int colour = 1; colour <= 6; ++colour) {
            if (c.only) {
                EXPECT_EQ(seen[colour], colour == c.only ? 600 : 0) << colour;
            } else {
                // These weights add up to 99, so 16 or 17 of them means about 97 or 103 draws out
                // of 600. The limit of 50 leaves wide room for chance.
                EXPECT_GT(seen[colour], 50) << colour;
            }
        }
    }
}

TEST_F(EItemLogicDrop, PiecesFallPastAHoleAndNewPiecesStackFromTheBottom) {
    // With all the weight on colour 2, the kind of each new piece is known in advance.
    build(BoardLayout().set(3, 4, Star_Hole), LevelKeys{{"Probabily", "0,100,0,0,0,0"}});
    EItemBase* above[4] = {item(3, 0), item(3, 1), item(3, 2), item(3, 3)};
    EItemBase* hole = item(3, 4);
    clearColumn(3, 5, 8);

    EItemList moved;
    // Four cells, rows 5 to 8, are empty. The four pieces above the hole fall into them in
    // unchanged order, row 0 to 5 and row 3 to 8. Rows 0 to 3 then need new pieces, and their
    // number, 4, is what drop returns.
    EXPECT_EQ(logic().drop(moved), 4);

    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(item(3, 5 + i), above[i]) << i;
        EXPECT_EQ(above[i]->getEItemBaseLogic()->getTilePosition(), platform::Vec2(3, 5 + i));
        EXPECT_EQ(above[i]->getEItemBaseLogic()->getTargetPosition(), logic().getItemPosition(3, 5 + i));
        EXPECT_FALSE(above[i]->getEItemBaseLogic()->getNewItem());
    }
    EXPECT_EQ(item(3, 4), hole);
    // The lowest new piece, row 3, starts at 32, and each one above it starts 65 higher: 97, 162,
    // 227. x is already that of the column, 60 + 3 * 65 = 255.
    const float spriteY[4] = {227, 162, 97, 32};  // rows 0 … 3
    for (int row = 0; row < 4; ++row) {
        EItemBase* made = item(3, row);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getKind(), 2);
        EXPECT_TRUE(made->getEItemBaseLogic()->getNewItem());
        EXPECT_EQ(made->getEItemBaseLogic()->getTilePosition(), platform::Vec2(3, row));
        EXPECT_EQ(made->getEItemBaseLogic()->getTargetPosition(), logic().getItemPosition(3, row));
        EXPECT_EQ(made->getPosition(), platform::Vec2(255, spriteY[row])) << row;
        EXPECT_EQ(made->getLocalZOrder(), board::kPieceZ);
    }
    // The list holds the pieces that fell as well as the new ones, 4 + 4.
    EXPECT_EQ(moved.size(), 8u);
}

TEST_F(EItemLogicDrop, PiecesFallPastFruitParts) {
    BoardLayout layout;
    // The four parts fill columns 3 and 4 in rows 5 and 6.
    layout.set(3, 5, Star_Fruit1).set(4, 5, Star_Fruit2).set(3, 6, Star_Fruit3).set(4, 6, Star_Fruit4);
    build(layout);
    EItemBase* piece = item(3, 4);
    EItemBase* part = item(3, 6);
    clearColumn(3, 7, 7);
    EItemList moved;
    logic().drop(moved);
    // The piece from row 4 passes rows 5 and 6 to reach the gap in row 7, while the fruit part
    // stays in its cell.
    EXPECT_EQ(item(3, 7), piece);
    EXPECT_EQ(item(3, 6), part);
}

TEST_F(EItemLogicDrop, FixedBlockersHoldUpTheirColumnAndClodFalls) {
    struct Case {
        int blocker;
        bool fixed;
    };
    for (const Case& c :
         {Case{Star_Ice, true}, Case{Star_Wood, true}, Case{Star_Block, true}, Case{Star_Clod, false}}) {
        SCOPED_TRACE(c.blocker);
        build(BoardLayout().set(5, 2, c.blocker));
        // These three lie below the blocker, so they fall in all four cases, from rows 3 to 5 down
        // to rows 6 to 8.
        EItemBase* middle[3] = {item(5, 3), item(5, 4), item(5, 5)};
        EItemBase* top[2] = {item(5, 0), item(5, 1)};
        EItemBase* blocker = item(5, 2);
        clearColumn(5, 6, 8);
        EItemList moved;
        int created = logic().drop(moved);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(item(5, 6 + i), middle[i]);
        if (c.fixed) {
            // Nothing comes past a fixed blocker. Rows 3 to 5 stay empty, and no new pieces are
            // made for them even though the cells are free.
            EXPECT_EQ(created, 0);
            EXPECT_EQ(moved.size(), 3u);
            for (int row = 3; row <= 5; ++row) EXPECT_EQ(item(5, row), nullptr) << row;
            EXPECT_EQ(item(5, 2), blocker);
            EXPECT_EQ(item(5, 0), top[0]);
            EXPECT_EQ(item(5, 1), top[1]);
        } else {
            // Clod moves like a piece, from row 2 to row 5, and the two above it land in rows 4
            // and 3. That frees rows 0 to 2 for three new pieces.
            EXPECT_EQ(created, 3);
            EXPECT_EQ(item(5, 5), blocker);
            EXPECT_EQ(item(5, 4), top[1]);
            EXPECT_EQ(item(5, 3), top[0]);
        }
    }
}

TEST_F(EItemLogicDrop, AFullBoardDropsNothing) {
    build(BoardLayout());
    EItemList moved;
    EXPECT_EQ(logic().drop(moved), 0);
    EXPECT_TRUE(moved.empty());
}

TEST_F(EItemLogicDrop, SwapMovesItemsAndTheirCells) {
    build(BoardLayout());
    EItemBase* first = item(0, 2);
    // The target cell is emptied first, so the swap exchanges a piece with nothing. The piece's
    // own tile position has to change along with the grid, or the two would disagree.
    logic().removeFromArray(item(0, 5));
    logic().swapItem(platform::Vec2(0, 2), platform::Vec2(0, 5));
    EXPECT_EQ(item(0, 5), first);
    EXPECT_EQ(item(0, 2), nullptr);
    EXPECT_EQ(first->getEItemBaseLogic()->getTilePosition(), platform::Vec2(0, 5));
}

}  // namespace
