// A board left without a move by a move after which nothing falls: it is checked at once (a
// reshuffle, or the dead board's block of one colour), never left waiting for a tap nobody can
// make.
#include "board/EItemTypes.h"
#include "level/EItemLayer.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

namespace {

using testing_support::BoardLayout;
using testing_support::Cells;

constexpr int kNoGuideLevel = 3;
const testing_support::LevelKeys kPlaying = {{"DelElement", "99"}, {"Step", "20"}};

class EItemLayerOutOfMovesTest : public testing_support::LevelSceneTest {};

// Blocks hold the cleared gap open, so nothing falls after the tap: the check cannot wait for
// a landing.
TEST_F(EItemLayerOutOfMovesTest, AMoveAfterWhichNothingFallsStillGetsTheDeadBoardCheck) {
    const struct {
        const char* name;
        Cells others;  // colour 2 pieces beside the tapped pair of colour 1
    } cases[] = {
        {"a deal of the colours makes a group", {{2, 8}, {3, 8}}},
        {"one colour piece left: the block", {{2, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardLayout layout = BoardLayout::filled(0);
        layout.set({{0, 7}, {1, 7}}, Star_Block).set({{0, 8}, {1, 8}}, 1).set(c.others, 2);
        if (c.others.size() > 1) layout.set(c.others.back().first, 8, 3).set(4, 8, 2);
        EItemLayer& screen = openLevel(layout.rows(), kPlaying, kNoGuideLevel);
        skipOpening();
        ASSERT_TRUE(logic().hasMove());
        tapCell(0, 8);
        stepSeconds(4);
        EXPECT_TRUE(logic().hasMove());
        EXPECT_FALSE(screen.getFailPosted());
        EXPECT_FALSE(logic().getPause());
    }
}

// A big clear leaves holes (after a blast, the whole board) until its refill drops. A landing
// or an ice spread in that time must leave the judging to the refill: judged with holes, the
// board can show no move and the level was lost with steps to spare.
TEST_F(EItemLayerOutOfMovesTest, TheBoardIsNotJudgedWhileARefillIsStillDue) {
    // No group anywhere, and a row prop: once its row is gone, nothing is left to tap until the refill.
    EItemLayer& screen = openLevel(BoardLayout().set(4, 2, 10001).rows(), kPlaying, kNoGuideLevel);
    skipOpening();
    ASSERT_TRUE(screen.boardSettled());
    tapCell(4, 2);
    stepSeconds(0.2f);
    ASSERT_EQ(logic().getItem(0, 2), nullptr) << "the row is cleared";
    EXPECT_FALSE(screen.boardSettled()) << "its refill is due";
    stepSeconds(4);
    EXPECT_TRUE(screen.boardSettled());
    EXPECT_NE(logic().getItem(0, 2), nullptr) << "refilled";
    EXPECT_FALSE(screen.getFailPosted());
}

}  // namespace
