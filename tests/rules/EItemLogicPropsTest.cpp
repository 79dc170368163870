// Props: single activations, chains and the combinations of two adjacent props.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "board/iFormula.h"
#include "data/EGameData.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;
using testing_support::Move;

namespace {

// Taps props on a prepared board and compares the returned list with areas worked out by the
// helpers below. Single props and simple chains are checked in exact order, larger areas as sets
// of cells. Two adjacent props take another path: the list starts with the tapped prop and its
// partner, and a colour clear paired with a line prop or bomb leaves its targets on the board for
// a later stage.
class EItemLogicProps : public testing_support::BoardTest {
protected:
    void expectAllGone(const Cells& cells) {
        for (const Cell& cell : cells)
            EXPECT_EQ(item(cell.first, cell.second), nullptr) << cell.first << "," << cell.second;
    }
};

const int kRowProp = 10000 + Prop_Heng;
const int kColumnProp = 10000 + Prop_Shu;
const int kBombProp = 10000 + Prop_Bomb;
// Colours 1 to 6 give codes 10004 to 10009. Colour 3 becomes 10006, a prop of kind 6, which
// overlaps the numbers used for colour pieces.
int colourClear(int colour) { return 10000 + colour + 3; }

// The row alternately left and right of p, as a row prop lists it.
Cells rowOutward(int p, int q) {
    // The prop comes first, then both sides one step at a time, skipping cells off the board. From
    // column 2 the order is 2, 1, 3, 0, 4, 5, 6, 7, 8.
    Cells cells{{p, q}};
    for (int d = 1; d <= 8; ++d) {
        if (p - d >= 0) cells.push_back({p - d, q});
        if (p + d <= 8) cells.push_back({p + d, q});
    }
    return cells;
}

Cells columnOutward(int p, int q) {
    // Up comes before down at each distance. From row 5 the order is 5, 4, 6, 3, 7, 2, 8, 1, 0.
    Cells cells{{p, q}};
    for (int d = 1; d <= 8; ++d) {
        if (q - d >= 0) cells.push_back({p, q - d});
        if (q + d <= 8) cells.push_back({p, q + d});
    }
    return cells;
}

Cells square(int p, int q, int reach) {
    Cells cells{{p, q}};
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
            int c = p + dx, r = q + dy;
            // The centre is already in front, so it is skipped here, and cells beyond the edge are
            // cut off. At (8, 8) with reach 1 this leaves (7, 7), (7, 8) and (8, 7).
            if ((dx || dy) && c >= 0 && c <= 8 && r >= 0 && r <= 8) cells.push_back({c, r});
        }
    }
    return cells;
}

struct SingleCase {
    const char* name;
    int code;
    Cell at;
    Cells expected;
};

TEST_F(EItemLogicProps, EachSinglePropListsItsAreaInOrderAtEdgesAndCorners) {
    const SingleCase cases[] = {
        {"row prop at the left edge", kRowProp, {0, 4}, rowOutward(0, 4)},
        {"row prop in the middle", kRowProp, {4, 4}, rowOutward(4, 4)},
        {"row prop at the right edge", kRowProp, {8, 0}, rowOutward(8, 0)},
        {"column prop at the top", kColumnProp, {4, 0}, columnOutward(4, 0)},
        {"column prop at the bottom corner", kColumnProp, {0, 8}, columnOutward(0, 8)},
        {"column prop in the middle", kColumnProp, {2, 5}, columnOutward(2, 5)},
        {"bomb in the top-left corner", kBombProp, {0, 0}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"bomb in the bottom-right corner", kBombProp, {8, 8}, {{8, 8}, {7, 7}, {7, 8}, {8, 7}}},
        {"bomb at an edge", kBombProp, {4, 0}, {{4, 0}, {3, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 1}}},
        {"bomb in the middle", kBombProp, {4, 4}, square(4, 4, 1)},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.name);
        build(BoardLayout().set(c.at.first, c.at.second, c.code));
        Move move = tap(c.at.first, c.at.second);
        // Vectors are compared, so the order counts as well as the cells.
        EXPECT_EQ(cellsOf(move.list), c.expected);
        expectAllGone(c.expected);
        // The score depends on how many pieces leave: nine for a full line, but four for a bomb in
        // a corner and six at an edge.
        EXPECT_EQ(EGameData::getInstance()->getRunScore(),
                  iFormula::getInstance()->getScore(static_cast<int>(c.expected.size())));
        EXPECT_EQ(EGameData::getInstance()->getRunSteps(), 1);
        EXPECT_EQ(notices().count(notice::kProp), 0);  // an activation leaves no prop
    }
}

TEST_F(EItemLogicProps, AColourClearListsEveryPieceOfItsColourLockedOnesToo) {
    const Cells colourThree = {{0, 0}, {8, 8}, {3, 3}, {3, 4}, {7, 1}};
    build(BoardLayout().set(colourThree, 3).set(5, 5, colourClear(3)).set(0, 1, kRowProp));
    item(3, 4)->getEItemBaseLogic()->setLocked(true);
    Move move = tap(5, 5);
    // After the tapped prop the pieces follow column by column, whatever order they were set in.
    // The locked piece at (3, 4) takes its normal place.
    EXPECT_EQ(cellsOf(move.list), (Cells{{5, 5}, {0, 0}, {3, 3}, {3, 4}, {7, 1}, {8, 8}}));
    // The colour clear itself is kind 6 and counts as a piece of kind 1–6.
    EXPECT_EQ(move.count, 6);
    EXPECT_EQ(kind(0, 1), Prop_Heng);  // props are not set off by a colour clear
}

TEST_F(EItemLogicProps, APropInsideAnAreaFiresItsOwnAreaWhereTheScanMeetsIt) {
    build(BoardLayout().set(0, 4, kRowProp).set(3, 4, kColumnProp));
    Move move = tap(0, 4);
    // The row scan reaches the column prop at its fourth cell, lists that whole column, and then
    // goes on from (4, 4): 3 + 9 + 5 = 17 cells.
    Cells expected = {{0, 4}, {1, 4}, {2, 4}};
    Cells column = columnOutward(3, 4);
    expected.insert(expected.end(), column.begin(), column.end());
    for (int c = 4; c <= 8; ++c) expected.push_back({c, 4});
    EXPECT_EQ(cellsOf(move.list), expected);
    expectAllGone(expected);
}

TEST_F(EItemLogicProps, AChainEndsAtPropsAlreadyListed) {
    // Two row props in one row set each other off only once.
    build(BoardLayout().set(2, 4, kRowProp).set(6, 4, kRowProp).set(4, 4, kColumnProp).set(4, 1, kBombProp));
    Move move = tap(2, 4);
    std::set<Cell> distinct;
    // insert() reports false for a cell seen before, so a prop fired twice would fail here.
    for (const Cell& cell : cellsOf(move.list))
        EXPECT_TRUE(distinct.insert(cell).second) << cell.first << "," << cell.second;
    Cells expectedArea = rowOutward(2, 4);
    Cells column = columnOutward(4, 4);
    Cells bomb = square(4, 1, 1);
    // The second row prop covers the same row and needs no part of its own. Row 9, column 8 more
    // and bomb 6 more make 23 cells to be found.
    for (const Cells* part : {&expectedArea, &column, &bomb}) {
        for (const Cell& cell : *part)
            EXPECT_EQ(distinct.count(cell), 1u) << cell.first << "," << cell.second;
    }
}

enum class Area { Cross, WideCross, Square5, WholeBoard, JustTheTwo };

// Mode 0 means the whole area leaves at once. With a colour clear, a line prop gives mode 1 and a
// bomb gives mode 3, whichever of the two is tapped.
struct ComboCase {
    int tapped;  // prop codes; the partner sits right of the tapped prop at (4, 4)
    int partner;
    Area area;
    int comboMode;
};

// Areas are centred on the tapped prop at (4, 4), not between the two props. Cross is 17 cells,
// WideCross 27 + 27 − 9 = 45, Square5 25 and WholeBoard 81; the partner at (5, 4) lies inside each
// of them.
std::set<Cell> areaCells(Area area) {
    std::set<Cell> cells;
    for (int c = 0; c <= 8; ++c) {
        for (int r = 0; r <= 8; ++r) {
            bool in = false;
            switch (area) {
                case Area::Cross:
                    in = c == 4 || r == 4;
                    break;
                case Area::WideCross:
                    in = (c >= 3 && c <= 5) || (r >= 3 && r <= 5);
                    break;
                case Area::Square5:
                    in = c >= 2 && c <= 6 && r >= 2 && r <= 6;
                    break;
                case Area::WholeBoard:
                    in = true;
                    break;
                case Area::JustTheTwo:
                    in = r == 4 && (c == 4 || c == 5);
                    break;
            }
            if (in) cells.insert({c, r});
        }
    }
    return cells;
}

TEST_F(EItemLogicProps, TwoAdjacentPropsCombine) {
    const int colour = 2;
    const Cells colourTwo = {{0, 0}, {8, 8}, {1, 7}, {7, 1}};
    const ComboCase cases[] = {
        {kRowProp, kRowProp, Area::Cross, 0},
        {kRowProp, kColumnProp, Area::Cross, 0},
        {kColumnProp, kColumnProp, Area::Cross, 0},
        {kRowProp, kBombProp, Area::WideCross, 0},
        {kBombProp, kColumnProp, Area::WideCross, 0},
        {kBombProp, kBombProp, Area::Square5, 0},
        {colourClear(colour), colourClear(5), Area::WholeBoard, 0},
        {kRowProp, colourClear(colour), Area::JustTheTwo, 1},
        {colourClear(colour), kRowProp, Area::JustTheTwo, 1},
        {kColumnProp, colourClear(colour), Area::JustTheTwo, 1},
        {kBombProp, colourClear(colour), Area::JustTheTwo, 3},
        {colourClear(colour), kBombProp, Area::JustTheTwo, 3},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tapped << " tapped next to " << c.partner);
        build(BoardLayout().set(colourTwo, colour).set(4, 4, c.tapped).set(5, 4, c.partner));
        // Both pointers are taken before the tap, because the cells may be empty afterwards. The
        // returned list holds the pieces, so they can still be asked for their z order.
        EItemBase* tappedProp = item(4, 4);
        EItemBase* partnerProp = item(5, 4);
        Move move = tap(4, 4);

        ASSERT_GE(move.list.size(), 2u);
        EXPECT_EQ(move.list[0].get(), tappedProp);
        EXPECT_EQ(move.list[1].get(), partnerProp);
        EXPECT_EQ(tappedProp->getLocalZOrder(), 10001);
        EXPECT_EQ(partnerProp->getLocalZOrder(), 10001);
        std::set<Cell> expected = areaCells(c.area);
        Cells listed = cellsOf(move.list);
        EXPECT_EQ(std::set<Cell>(listed.begin(), listed.end()), expected);
        // The set comparison would hide a repeated piece; equal sizes rule that out.
        EXPECT_EQ(listed.size(), expected.size());  // each item once
        EXPECT_EQ(logic().getComboMode(), c.comboMode);
        if (c.comboMode == 0) {
            for (const Cell& cell : expected) EXPECT_EQ(item(cell.first, cell.second), nullptr);
            EXPECT_GT(EGameData::getInstance()->getRunScore(), 0);
            continue;
        }
        // The screen converts the colour's pieces; only the tapped prop leaves now, unscored.
        EItemBase* colourProp = c.tapped == colourClear(colour) ? tappedProp : partnerProp;
        EXPECT_EQ(logic().getComboTong(), colourProp);
        EXPECT_EQ(cellsOf(logic().getComboTargets()), (Cells{{0, 0}, {1, 7}, {7, 1}, {8, 8}}));
        EXPECT_EQ(item(4, 4), nullptr);
        // The partner stays in its cell even when it is the line prop or the bomb.
        EXPECT_EQ(item(5, 4), partnerProp);
        EXPECT_EQ(EGameData::getInstance()->getRunScore(), 0);
        EXPECT_EQ(EGameData::getInstance()->getRunSteps(), 1);
    }
}

TEST_F(EItemLogicProps, APropInACombinationAreaIsSetOff) {
    // Cross of two row props at (4,4),(5,4); a bomb at (4,7) in the column adds its square.
    build(BoardLayout().set(4, 4, kRowProp).set(5, 4, kRowProp).set(4, 7, kBombProp));
    Move move = tap(4, 4);
    Cells listed = cellsOf(move.list);
    std::set<Cell> got(listed.begin(), listed.end());
    // Three cells of the bomb's square already lie in column 4, so the cross of 17 grows by six to
    // 23.
    std::set<Cell> expected = areaCells(Area::Cross);
    for (const Cell& cell : square(4, 7, 1)) expected.insert(cell);
    EXPECT_EQ(got, expected);
}

TEST_F(EItemLogicProps, ThePartnerIsTheFirstPropUpLeftRightThenDown) {
    struct Case {
        Cells partners;
        Cell expected;
    };
    // Each case drops the partner that won the one before, so the next direction in line has to
    // take over.
    const Case cases[] = {
        {{{4, 3}, {3, 4}, {5, 4}, {4, 5}}, {4, 3}},
        {{{3, 4}, {5, 4}, {4, 5}}, {3, 4}},
        {{{5, 4}, {4, 5}}, {5, 4}},
        {{{4, 5}}, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.first * 10 + c.expected.second);
        build(BoardLayout().set(4, 4, kBombProp).set(c.partners, kBombProp));
        Move move = tap(4, 4);
        ASSERT_GE(move.list.size(), 2u);
        // The partner is always second in the list, right behind the tapped prop.
        EXPECT_EQ(cellOf(move.list[1].get()), c.expected);
    }
}

TEST_F(EItemLogicProps, PropAreasBreakNothingBeyondWhatTheyCover) {
    // Ice right of a row: a group would break it; a row prop's area does not.
    build(BoardLayout().set(0, 4, kRowProp).set(3, 5, Star_Ice).set(5, 4, Star_Block).set(6, 4, Star_Food0));
    Move move = tap(0, 4);
    EXPECT_NE(item(3, 5), nullptr);
    EXPECT_NE(item(5, 4), nullptr);  // dropped from the list: blocks and food never leave
    EXPECT_NE(item(6, 4), nullptr);
    // The row has nine cells, less the block and the food. The area does not stop at them: (7, 4)
    // and (8, 4) behind them are still cleared.
    EXPECT_EQ(move.list.size(), 7u);
    EXPECT_EQ(notices().count(notice::kChangeIce), 0);
}

}  // namespace
