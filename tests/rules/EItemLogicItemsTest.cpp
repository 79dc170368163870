// The player's items on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;
using testing_support::Move;

namespace {

// Uses the player's items through the third argument of tap() and checks what leaves the board,
// the stock, the score and the steps. The stock lives in the EManual singleton, which outlasts a
// test, so SetUp puts every count back to nine after the base set-up has run.
class EItemLogicItems : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        for (int& count : EManual::getInstance()->m_iItem) count = 9;
    }
    int owned(int item) { return EManual::getInstance()->m_iItem[item]; }
    EGameData& data() { return *EGameData::getInstance(); }
};

TEST_F(EItemLogicItems, TheHammerRemovesALonePieceForFiftyPointsWithoutAStep) {
    build(BoardLayout());
    // Item 0 works on a piece with no equal neighbour, and the step count stays at zero.
    Move move = tap(4, 4, 0);
    EXPECT_EQ(move.count, 1);
    EXPECT_EQ(cellsOf(move.list), (Cells{{4, 4}}));
    EXPECT_EQ(item(4, 4), nullptr);
    EXPECT_EQ(data().getRunScore(), 50);
    EXPECT_EQ(data().getRunSteps(), 0);
    EXPECT_EQ(owned(0), 8);
    EXPECT_EQ(audio().countFile("playEffect", "useItem_1.mp3"), 1);
    EXPECT_EQ(notices().count(notice::kProp), 0);  // no leftover prop with an item
}

TEST_F(EItemLogicItems, TheHammerOnSomethingThatNeverLeavesIsSpentForNothing) {
    const int kinds[] = {Star_Hole, Star_Block, Star_Food1, Star_Fruit2};
    for (int k : kinds) {
        SCOPED_TRACE(k);
        build(BoardLayout().set(4, 4, k));
        // SetUp fills the stock once for the whole loop, so each round compares with the count it
        // started from.
        int before = owned(0);
        Move move = tap(4, 4, 0);
        EXPECT_TRUE(move.list.empty());
        EXPECT_NE(item(4, 4), nullptr);
        EXPECT_EQ(owned(0), before - 1);
        EXPECT_EQ(data().getRunScore(), 0);
    }
}

TEST_F(EItemLogicItems, RowAndColumnItemsClearTheirLineAndSetOffProps) {
    struct Case {
        int item;
        Cell bomb;
        Cells line;  // in listing order after the tapped cell (4, 4)
    };
    // The row runs left to right and the column bottom to top. The tapped cell is left out because
    // it is listed first.
    Cells row = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}};
    Cells column = {{4, 8}, {4, 7}, {4, 6}, {4, 5}, {4, 3}, {4, 2}, {4, 1}, {4, 0}};
    for (const Case& c : {Case{1, {6, 4}, row}, Case{2, {4, 6}, column}}) {
        SCOPED_TRACE(c.item);
        build(BoardLayout().set(c.bomb.first, c.bomb.second, 10003));
        Move move = tap(4, 4, c.item);
        Cells listed = cellsOf(move.list);
        ASSERT_GE(listed.size(), 9u);
        EXPECT_EQ(listed.front(), Cell(4, 4));
        std::set<Cell> expected(c.line.begin(), c.line.end());
        expected.insert({4, 4});
        // The bomb lies on the line, so three cells of its square are already expected. The other
        // six make 9 + 6 = 15 cells in all.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) expected.insert({c.bomb.first + dx, c.bomb.second + dy});
        }
        EXPECT_EQ(std::set<Cell>(listed.begin(), listed.end()), expected);
        for (const Cell& cell : expected) EXPECT_EQ(item(cell.first, cell.second), nullptr);
        // The line is listed in its own order, the bomb's square where the line meets it.
        Cells lineOnly;
        // The set above ignores order, so it is checked here. In the row, the bomb at (6, 4) lists
        // (7, 4) with its square, still ahead of (8, 4); (5, 4) was listed earlier and does not
        // come again.
        for (const Cell& cell : listed) {
            if (std::find(c.line.begin(), c.line.end(), cell) != c.line.end()) lineOnly.push_back(cell);
        }
        EXPECT_EQ(lineOnly, c.line);
        EXPECT_EQ(owned(c.item), 8);
        EXPECT_EQ(data().getRunSteps(), 0);
        EXPECT_EQ(audio().countFile("playEffect", "propClear_hengshu.mp3"), 1);
    }
}

TEST_F(EItemLogicItems, ThePaintItemPausesTheBoardOnAColourPieceOnly) {
    build(BoardLayout().set(2, 2, Star_Ice).set({{0, 0}, {1, 0}}, 1));
    // Ice goes first because the refused use must leave the board unpaused and the stock whole;
    // the accepted one then pauses it.
    Move onIce = tap(2, 2, 3);
    EXPECT_TRUE(onIce.list.empty());
    EXPECT_FALSE(logic().getPause());
    EXPECT_EQ(owned(3), 9);
    EXPECT_EQ(logic().getChangeTarget(), nullptr);
    EXPECT_EQ(notices().count(notice::kUseChangeItem), 0);

    Move onPiece = tap(5, 5, 3);
    EXPECT_TRUE(onPiece.list.empty());
    EXPECT_TRUE(logic().getPause());
    EXPECT_EQ(owned(3), 8);
    EXPECT_EQ(logic().getChangeTarget(), item(5, 5));
    EXPECT_EQ(notices().objects(notice::kUseChangeItem), std::vector<platform::Ref*>{item(5, 5)});
    EXPECT_NE(item(5, 5), nullptr);

    // Paused for the colour choice: no hint and no dead-board block however long it waits.
    notices().clear();
    // 400 frames are 6.4 s. The pair in the top row could be hinted at, so the silence comes from
    // the pause.
    updateFrames(400);
    EXPECT_EQ(notices().count(notice::kTipsBegin), 0);
    EXPECT_EQ(notices().count(notice::kStarReset), 0);
}

TEST_F(EItemLogicItems, EveryItemUseStopsTheIceFromSpreading) {
    // The loop variable hides the fixture's kind(c, r) helper inside this body.
    for (int kind : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(kind);
        build(BoardLayout());
        tap(4, 4, kind);
        auto names = notices().names();
        // front() on an empty vector is undefined, so the test has to stop here if nothing was
        // posted.
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), notice::kChangeIce);
    }
    EXPECT_EQ(owned(4), 9);
}

}  // namespace
