// The per-frame update: hints, the dead board, success; the reshuffle after a fall; the sort.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;
using testing_support::LevelKeys;

namespace {

// Any level target still open keeps the level running.
const LevelKeys kOpenTarget = {{"DelElement", "0,0,5"}};

// Plays a 9 × 9 board frame by frame and judges it by the notices it posts and the kinds left in
// its cells. Cells are written column first, then row. The base layout has no two equal
// neighbours, so it counts as dead: tests of the dead board, the block and the reshuffle start
// from it, while tests that need a running board add a pair.
class EItemLogicHints : public testing_support::BoardTest {
protected:
    // Counts go by kind number alone, so holes, ice and blocks fall outside 1–6 and index 0 stays
    // zero. A prop numbered within 1–6 would be counted as a colour; the layouts compared here set
    // none.
    void colourCounts(int (&counts)[7]) {
        std::fill(std::begin(counts), std::end(counts), 0);
        for (int c = 0; c < 9; ++c) {
            for (int r = 0; r < 9; ++r) {
                int k = kind(c, r);
                if (k >= 1 && k <= 6) ++counts[k];
            }
        }
    }
    // The corner a of a 3 × 3 block of one colour on the diagonal, or −1.
    int blockCorner() {
        // Corners 0 to 4 are tried, so the last square looked at spans cells 4 to 6. A block
        // starting at 5 or 6 would give −1.
        for (int a = 0; a <= 4; ++a) {
            bool same = true;
            for (int c = a; c < a + 3; ++c) {
                for (int r = a; r < a + 3; ++r) same = same && kind(c, r) == kind(a, a);
            }
            if (same && kind(a, a) >= 1 && kind(a, a) <= 6) return a;
        }
        return -1;
    }
    bool hasGroup() {
        EItemList group;
        logic().getFlashItems(group);
        return !group.empty();
    }
};

TEST_F(EItemLogicHints, TheHintStartsAfterThreeIdleSecondsOnTheFirstGroupInReadingOrder) {
    // Two of the groups begin in row 2, where column 2 comes before column 6. The group expected
    // to shimmer is set last, so the order of the set calls cannot explain the result.
    build(BoardLayout().set({{5, 6}, {5, 7}}, 1).set({{6, 2}, {7, 2}}, 2).set({{2, 2}, {2, 3}}, 3),
          kOpenTarget);
    updateFrames(187);  // 2992 ms
    EXPECT_EQ(notices().count(notice::kTipsBegin), 0);
    EXPECT_FALSE(logic().getHintShown());
    updateFrames(1);  // 3008 ms
    // Each piece of the group gets its own notice with the piece as its object, which is why later
    // checks expect a count of 2 for one pair.
    auto shimmering = notices().objects(notice::kTipsBegin);
    EXPECT_EQ(shimmering, (std::vector<platform::Ref*>{item(2, 2), item(2, 3)}));
    EXPECT_EQ(notices().count(notice::kChangeMascot), 1);
    EXPECT_TRUE(logic().getHintShown());
    updateFrames(100);
    EXPECT_EQ(notices().count(notice::kChangeMascot), 1);  // once per idle spell

    notices().clear();
    tap(4, 4);  // a lone piece still ends the hint and restarts the wait
    EXPECT_EQ(notices().count(notice::kTipsEnd), 1);
    EXPECT_FALSE(logic().getHintShown());
    updateFrames(187);
    EXPECT_EQ(notices().count(notice::kTipsBegin), 0);
    updateFrames(1);
    EXPECT_EQ(notices().count(notice::kTipsBegin), 2);
}

TEST_F(EItemLogicHints, TheDirectorDrivesTheUpdateOnlyWhileScheduled) {
    build(BoardLayout().set({{2, 2}, {2, 3}}, 3), kOpenTarget);
    logic().schedulerUpdate();
    // Dropping the fraction matters: at 16.67 ms a frame the three seconds would be over after
    // about 180 frames, and the zero count below would fail.
    stepFrames(187);  // 1/60 s a frame counts 16 ms
    EXPECT_EQ(notices().count(notice::kTipsBegin), 0);
    stepFrames(1);
    EXPECT_EQ(notices().count(notice::kTipsBegin), 2);

    logic().unSchedulerUpdate();
    notices().clear();
    stepFrames(10);
    EXPECT_TRUE(notices().names().empty());
}

TEST_F(EItemLogicHints, ABoardThatIsGoneHearsAndRunsNothing) {
    // Left alive, this board would post every frame and grow its ice into a piece.
    loadLevel(BoardLayout().set(4, 4, Star_Ice).rows());
    {
        platform::RefPtr<EItemLogic> board = EItemLogic::create();
        board->setOpeningAnim(false);
        board->schedulerUpdate();
    }
    // The RefPtr has let go at the end of the scope; draining the pool drops a reference that
    // create() may have left there. Notices are cleared afterwards so that nothing posted while
    // the board lived is counted.
    platform::AutoreleasePool::instance().clear();
    notices().clear();
    stepFrames(5);
    platform::NotificationCenter::getInstance().postNotification(notice::kRandIce);
    EXPECT_TRUE(notices().names().empty());
}

TEST_F(EItemLogicHints, ADeadBoardBecomesABlockOfOneColourWithinAFrame) {
    build(BoardLayout(), kOpenTarget);
    ASSERT_TRUE(logic().gameLocked());
    logic().update(0.016f);
    EXPECT_GE(blockCorner(), 0);
    // One reset for each piece of the 3 × 3 block.
    EXPECT_EQ(notices().count(notice::kStarReset), 9);
    EXPECT_FALSE(logic().gameLocked());
}

TEST_F(EItemLogicHints, ABlockCoversWhateverPiecesItsSquareHolds) {
    BoardLayout layout = BoardLayout::filled(Star_Block);
    for (int seed = 1; seed <= 20; ++seed) {
        build(layout, kOpenTarget, seed);
        logic().resetGame();
        EXPECT_GE(blockCorner(), 0) << seed;
    }
}

// The name does more than label the case: the test compares it with literals to choose the set-up.
// Rename one in a single place and the case runs on the plain dead board.
struct LockedCase {
    const char* name;
    bool dead;
};

TEST_F(EItemLogicHints, OnlyAFullBoardOfUnmovablePiecesIsDead) {
    const LockedCase cases[] = {
        {"no two neighbours match", true}, {"an empty cell", false},         {"a falling piece", false},
        {"two holes side by side", false}, {"a prop on a dead board", true}, {"one pair", false},
    };
    for (const LockedCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardLayout layout;
        std::string name = c.name;
        // Equal neighbours are enough to keep the board from counting as dead, even when they are
        // holes, whereas a single prop on a dead board does not help.
        if (name == "two holes side by side") layout.set({{3, 3}, {4, 3}}, Star_Hole);
        if (name == "a prop on a dead board") layout.set(3, 3, 10003);
        // The pair sits in the bottom-right corner, so a scan that stopped short of the last row
        // would miss it.
        if (name == "one pair") layout.set({{8, 7}, {8, 8}}, 2);
        build(layout);
        if (name == "an empty cell") logic().removeFromArray(item(6, 6));
        if (name == "a falling piece") item(6, 6)->getEItemBaseLogic()->setLocked(true);
        EXPECT_EQ(logic().gameLocked(), c.dead);
    }
}

TEST_F(EItemLogicHints, WhileOpeningOrPausedOnlyTheMarksRefresh) {
    for (bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "paused");
        build(BoardLayout().set({{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}}, 1));
        logic().setOpeningAnim(opening);
        // Exactly one of the two flags is set in each round, so each has to hold back the frame by
        // itself.
        logic().setPause(!opening);
        notices().clear();
        // 300 frames are 4.8 s, well past the hint's three seconds and many half-second mark
        // refreshes.
        updateFrames(300);
        EXPECT_TRUE(notices().names().empty());
        EXPECT_EQ(star(0, 6)->getcoverType(), 1);
    }
}

TEST_F(EItemLogicHints, EveryFrameReportsSuccessOnceAllTargetsAreMet) {
    struct Case {
        LevelKeys keys;
        const char* expected;
    };
    const Case cases[] = {
        {{}, notice::kSuccess},
        {kOpenTarget, notice::kStepRefresh},
        {{{"ice", "2"}}, notice::kStepRefresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The pair keeps the board alive; without it the first frame would also turn a square into
        // one colour.
        build(BoardLayout().set({{0, 0}, {1, 0}}, 1), c.keys);
        updateFrames(3);
        EXPECT_EQ(notices().names({notice::kSuccess, notice::kStepRefresh}),
                  std::vector<std::string>(3, c.expected));
        EXPECT_EQ(logic().getTargetsDone(), std::string(c.expected) == notice::kSuccess);
    }
    build(BoardLayout().set({{0, 0}, {1, 0}}, 1), kOpenTarget);
    // The third figure of "0,0,5" is the one target still open and is held under key 3, so zeroing
    // that entry is enough for success.
    EGameData::getInstance()->m_mapTarget[3] = 0;  // the screen counted the last piece down
    notices().clear();
    logic().update(0.016f);
    EXPECT_EQ(notices().count(notice::kSuccess), 1);
}

TEST_F(EItemLogicHints, AReshuffleDealsTheSameColoursAgainAndAnnouncesItOnce) {
    for (long seed : {1L, 2L, 3L}) {
        SCOPED_TRACE(seed);
        build(BoardLayout(), kOpenTarget, seed);
        int before[7];
        colourCounts(before);
        logic().refreshItem();
        int after[7];
        colourCounts(after);
        // Equal counts show that the pieces were dealt again rather than covered by a one-colour
        // block, which would normally shift the tally.
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
        EXPECT_TRUE(hasGroup());
        EXPECT_EQ(notices().count(notice::kBoardRefresh), 1);
        EXPECT_FALSE(logic().getReshuffled());
        logic().refreshItem();  // a board with a move is left alone
        EXPECT_EQ(notices().count(notice::kBoardRefresh), 1);
    }
}

TEST_F(EItemLogicHints, AReshuffleLeavesABoardWithAPropAloneAndTheFrameMakesABlock) {
    build(BoardLayout().set(8, 8, 10001), kOpenTarget);
    BoardLayout untouched;
    logic().refreshItem();
    // Row 8 and column 8 are left out because the prop sits where they meet, and its kind would
    // not equal the colour in the plain layout.
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) EXPECT_EQ(kind(c, r), untouched.at(c, r));
    }
    EXPECT_EQ(notices().count(notice::kBoardRefresh), 0);
    logic().update(0.016f);
    EXPECT_GE(blockCorner(), 0);
}

TEST_F(EItemLogicHints, ABoardNoDealCanSaveEndsWithABlockInsteadOfDealingForever) {
    // Two colour pieces walled apart by blocks: no deal puts them side by side.
    BoardLayout layout = BoardLayout::filled(Star_Block);
    layout.set(0, 0, 1).set(8, 8, 2);
    build(layout, kOpenTarget);
    // No update runs here: the reshuffle gives up and makes the block itself, and still announces
    // the change a single time.
    logic().refreshItem();
    EXPECT_TRUE(hasGroup());
    EXPECT_GE(blockCorner(), 0);
    EXPECT_EQ(notices().count(notice::kBoardRefresh), 1);
}

TEST_F(EItemLogicHints, SortPutsTheColoursInBandsAlternatingLowestAndHighestFirst) {
    BoardLayout layout;
    layout.set({{0, 0}, {3, 5}}, 1).set({{8, 8}}, 2).set({{4, 4}, {7, 1}}, 3).set(1, 1, Star_Ice);
    build(layout, kOpenTarget);
    int before[7];
    colourCounts(before);
    int firstTopLeft = 0;
    // The first call may go either way, so its top-left colour is remembered. The second call must
    // differ from it and the third must match it again.
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        logic().gameSort();
        int after[7];
        colourCounts(after);
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
        // Ice keeps its cell; the colours are sorted around it, and the list below skips it.
        EXPECT_EQ(kind(1, 1), Star_Ice);
        // Reading order gives non-decreasing (or non-increasing) colours.
        std::vector<int> order;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (kind(c, r) >= 1 && kind(c, r) <= 6) order.push_back(kind(c, r));
            }
        }
        bool ascending = std::is_sorted(order.begin(), order.end());
        bool descending = std::is_sorted(order.rbegin(), order.rend());
        // Both flags would be true only for a board of a single colour, and both false for an
        // unsorted one, so exactly one must hold.
        EXPECT_NE(ascending, descending);
        EXPECT_EQ(kind(0, 0), ascending ? 1 : 6);
        if (call == 0) firstTopLeft = kind(0, 0);
        if (call == 1) {
            EXPECT_NE(kind(0, 0), firstTopLeft);
        } else if (call == 2) {
            EXPECT_EQ(kind(0, 0), firstTopLeft);
        }
    }
}

}  // namespace
