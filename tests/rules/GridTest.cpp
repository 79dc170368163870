/*
 * Drives EArray2, a grid of counted objects, through its public calls and checks which cell holds
 * what, how many references the grid keeps and which precondition messages are reported. Tokens
 * make ownership visible: a test reads the count while it holds one, or passes a flag that is set
 * when the token is freed. The Grid fixture builds a new 9 by 9 grid before each test, so valid
 * indices there run from 0 to 8 both ways. Reports are read back from AssertHook, and loops that
 * count them reset it for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/Earray2.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "support/PlatformTest.h"

using platform::Ref;
using platform::RefPtr;
using platform::Vec2;

namespace {

// A counted object that tells the test when it is freed.
class Token final : public Ref {
public:
    explicit Token(bool* freed = nullptr) : m_freed(freed) {}
    ~Token() override {
        if (m_freed) *m_freed = true;
    }

private:
    // May be null, for a token whose end no test watches; otherwise the destructor writes through
    // it.
    bool* m_freed;
};

// Tokens owned by the test (one reference each) so counts can be read at any time.
RefPtr<Token> makeToken(bool* freed = nullptr) {
    // A new object starts with one reference and RefPtr adds a second; giving the first back
    // leaves 1, held by the pointer returned. A token that is also stored in the grid therefore
    // reads 2 in the tests.
    RefPtr<Token> token(new Token(freed));
    token->release();  // RefPtr took its own reference
    return token;
}

// Matches the text anywhere inside a message, so whatever surrounds it in a report does not
// matter.
int reportsOf(const std::string& message) {
    const auto& messages = platform::AssertHook::messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
        return m.find(message) != std::string::npos;
    }));
}

class Grid : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // RefPtr has to take its reference before the pool is cleared below, or the grid would be
        // freed with the pool's reference.
        grid = RefPtr<EArray2>(EArray2::create(9, 9));
        // The test is the grid's only owner from here on, so dropping it destroys it.
        platform::AutoreleasePool::instance().clear();
    }
    // Declared before the grid and so destroyed after it: the capture is still in place while the
    // grid's destructor runs.
    platform::LogCapture quiet;
    RefPtr<EArray2> grid;
};

TEST_F(Grid, StoringRetainsAndOverwritingReleasesTheOldObject) {
    RefPtr<Token> first = makeToken(), second = makeToken();
    grid->addObject(first.get(), Vec2(3, 4));
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(grid->find(3, 4), first.get());

    // The same object again must survive (retain before release) and keep one grid reference.
    grid->addObject(first.get(), Vec2(3, 4));
    EXPECT_EQ(first->getReferenceCount(), 2u);

    // Another object in an occupied cell: the displaced token falls back to the test's own
    // reference, and the newcomer gains the grid's.
    grid->addObject(second.get(), Vec2(3, 4));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    EXPECT_EQ(grid->find(Vec2(3.0f, 4.0f)), second.get());
}

TEST_F(Grid, TheLastObjectReferenceMayLiveInTheGrid) {
    bool freed = false;
    // Held raw on purpose: once the test releases it, the grid has the last reference. Storing it
    // again in the same cell would then free it in mid-call if the old reference were dropped
    // before the new one was taken.
    Token* token = new Token(&freed);
    grid->addObject(token, Vec2(0, 0));
    token->release();
    EXPECT_FALSE(freed);
    grid->addObject(token, Vec2(0, 0));
    EXPECT_FALSE(freed);
    grid->removeObject(token);
    EXPECT_TRUE(freed);
}

TEST_F(Grid, FindAnswersInsideAndReportsOutsideWithNull) {
    RefPtr<Token> corner = makeToken();
    grid->addObject(corner.get(), Vec2(8, 8));
    EXPECT_EQ(grid->find(8, 8), corner.get());
    EXPECT_EQ(grid->find(0, 0), nullptr);
    // An empty cell and a position outside both answer null; only the report tells them apart, so
    // the empty cell must produce none.
    EXPECT_EQ(reportsOf("EArray2::find flow"), 0);

    struct Case {
        int x, y;
    } const outside[] = {{9, 0}, {0, 9}, {-1, 0}, {0, -1}, {9, 9}};
    for (const Case& c : outside) {
        // Starts the count again, so the 1 expected below belongs to this position alone.
        platform::AssertHook::reset();
        EXPECT_EQ(grid->find(c.x, c.y), nullptr) << c.x << "," << c.y;
        EXPECT_EQ(reportsOf("EArray2::find flow"), 1) << c.x << "," << c.y;
    }
}

TEST_F(Grid, FindObjectScansRowByRowAndTellsNotFoundApartFromTheOrigin) {
    RefPtr<Token> atOrigin = makeToken(), twice = makeToken(), nowhere = makeToken();
    grid->addObject(atOrigin.get(), Vec2(0, 0));
    grid->addObject(twice.get(), Vec2(1, 5));
    // The order of the scan decides which of the two cells is found. Counted row by row in a 9
    // wide grid, (7, 2) is cell 2*9+7 = 25 and (1, 5) is cell 5*9+1 = 46; a scan by columns would
    // meet (1, 5) first.
    grid->addObject(twice.get(), Vec2(7, 2));

    EXPECT_EQ(grid->find(atOrigin.get()), Vec2(0, 0));
    EXPECT_TRUE(EArray2::isFound(grid->find(atOrigin.get())));
    EXPECT_EQ(grid->find(twice.get()), Vec2(7, 2));  // row 2 comes before row 5
    // A failed search still returns a position, so callers have to ask isFound before using it as
    // a cell.
    Vec2 missing = grid->find(nowhere.get());
    EXPECT_FALSE(EArray2::isFound(missing));
    EXPECT_NE(missing, Vec2(0, 0));
}

TEST_F(Grid, RemoveObjectEmptiesItsCellAndIgnoresStrangers) {
    RefPtr<Token> stored = makeToken(), stranger = makeToken();
    // Stored at the origin because that is the cell a failed search would wrongly empty if its
    // answer were taken for (0, 0).
    grid->addObject(stored.get(), Vec2(0, 0));

    grid->removeObject(stranger.get());
    EXPECT_EQ(grid->find(0, 0), stored.get());
    EXPECT_EQ(stored->getReferenceCount(), 2u);
    EXPECT_EQ(stranger->getReferenceCount(), 1u);

    grid->removeObject(stored.get());
    EXPECT_EQ(grid->find(0, 0), nullptr);
    EXPECT_EQ(stored->getReferenceCount(), 1u);
}

TEST_F(Grid, SwapMovesObjectsWithoutTouchingCountsAndSwapCancelPutsThemBack) {
    RefPtr<Token> falling = makeToken();
    grid->addObject(falling.get(), Vec2(0, 2));

    // One of the two cells is empty, so this is a plain move. The grid's reference travels with
    // the object, which is why the count stays at 2.
    grid->swap(Vec2(0, 2), Vec2(0, 5));
    EXPECT_EQ(grid->find(0, 2), nullptr);
    EXPECT_EQ(grid->find(0, 5), falling.get());
    EXPECT_EQ(falling->getReferenceCount(), 2u);

    grid->swapCancel();
    EXPECT_EQ(grid->find(0, 2), falling.get());
    EXPECT_EQ(grid->find(0, 5), nullptr);
    EXPECT_EQ(falling->getReferenceCount(), 2u);

    // The pair stays recorded: cancelling again swaps again.
    grid->swapCancel();
    EXPECT_EQ(grid->find(0, 5), falling.get());
}

TEST_F(Grid, SwapCancelOnAFreshGridDoesNothing) {
    RefPtr<Token> origin = makeToken(), other = makeToken();
    grid->addObject(origin.get(), Vec2(0, 0));
    grid->addObject(other.get(), Vec2(1, 0));
    // No swap has been recorded yet, so there is no pair to put back and both tokens must stay
    // where they are.
    grid->swapCancel();
    EXPECT_EQ(grid->find(0, 0), origin.get());
    EXPECT_EQ(grid->find(1, 0), other.get());
}

TEST_F(Grid, ShrinkingReleasesTheCutCellsAndGrowingBackShowsThemEmpty) {
    bool freedColumn = false, freedRow = false, freedKept = false;
    // The temporary pointer dies at the end of the statement and leaves the grid with the last
    // reference, so the flag shows the very call that lets the token go.
    grid->addObject(makeToken(&freedColumn).get(), Vec2(6, 1));
    grid->addObject(makeToken(&freedRow).get(), Vec2(1, 7));
    grid->addObject(makeToken(&freedKept).get(), Vec2(4, 4));

    grid->setSize(9, 9);  // unchanged: nothing happens
    EXPECT_FALSE(freedColumn);

    // Width 5 keeps columns 0 to 4: the token in column 6 is released, while the one at (1, 7)
    // stays because its column is kept.
    grid->setSize(5, 9);
    EXPECT_TRUE(freedColumn);
    EXPECT_FALSE(freedRow);
    EXPECT_EQ(grid->getWidth(), 5);
    EXPECT_EQ(grid->getMaxWidth(), 9);  // storage is kept

    // Height 6 keeps rows 0 to 5, so now row 7 goes as well.
    grid->setSize(5, 6);
    EXPECT_TRUE(freedRow);
    EXPECT_EQ(grid->getMaxHeight(), 9);

    // The storage never shrank, so the old cells come back into view; they must have been emptied
    // when they were cut, or they would show freed objects.
    grid->setSize(9, 9);
    EXPECT_EQ(grid->find(6, 1), nullptr);
    EXPECT_EQ(grid->find(1, 7), nullptr);
    EXPECT_FALSE(freedKept);
    EXPECT_EQ(platform::AssertHook::count(), 0);
}

TEST_F(Grid, GrowingBeyondTheStorageKeepsTheObjectsAndAddsEmptyCells) {
    RefPtr<Token> kept = makeToken();
    // The last cell of the old storage: its token has to keep the same coordinates when the grid
    // becomes 12 by 11.
    grid->addObject(kept.get(), Vec2(8, 8));
    grid->setSize(12, 11);
    EXPECT_EQ(grid->find(8, 8), kept.get());
    EXPECT_EQ(grid->find(11, 10), nullptr);
    EXPECT_EQ(grid->find(11, 0), nullptr);
    EXPECT_EQ(grid->getMaxWidth(), 12);
    EXPECT_EQ(grid->getMaxHeight(), 11);
    EXPECT_EQ(platform::AssertHook::count(), 0);
}

TEST_F(Grid, ViolatedPreconditionsAreReportedWithTheirMessages) {
    struct Case {
        const char* message;
        // Lambdas without captures convert to a plain function pointer, so each row of the table
        // can carry its own call.
        void (*call)(EArray2&);
    } const cases[] = {
        {"EArray2::releaseWidth nothing release", [](EArray2& g) { g.releaseWidth(9); }},
        {"EArray2::releaseHeight nothing release", [](EArray2& g) { g.releaseHeight(9); }},
        {"EArray2::setSize error", [](EArray2& g) { g.setSize(0, 9); }},
        {"EArray2::setSize error", [](EArray2& g) { g.setSize(9, 0); }},
    };
    for (const Case& c : cases) {
        // A grid of its own for each case, so that what one call does cannot influence the next.
        RefPtr<EArray2> fresh(EArray2::create(9, 9));
        RefPtr<Token> token = makeToken();
        fresh->addObject(token.get(), Vec2(8, 8));
        platform::AssertHook::reset();
        c.call(*fresh);
        EXPECT_EQ(reportsOf(c.message), 1) << c.message;
    }
}

TEST_F(Grid, AReleaseThatFindsNothingReleasesNothing) {
    RefPtr<Token> token = makeToken();
    grid->addObject(token.get(), Vec2(8, 8));
    // Both arguments lie past the last index, 8, so even the token in the far corner must keep its
    // cell and its reference.
    grid->releaseWidth(9);
    grid->releaseHeight(12);
    EXPECT_EQ(grid->find(8, 8), token.get());
    EXPECT_EQ(token->getReferenceCount(), 2u);
}

TEST_F(Grid, ClearAndDestructionReleaseEveryObject) {
    bool freedA = false, freedB = false;
    grid->addObject(makeToken(&freedA).get(), Vec2(0, 0));
    grid->clear();
    EXPECT_TRUE(freedA);
    EXPECT_EQ(grid->find(0, 0), nullptr);

    // The cleared grid is still usable: it takes a new object, whose release is then left to the
    // destructor.
    grid->addObject(makeToken(&freedB).get(), Vec2(8, 8));
    grid.reset();
    EXPECT_TRUE(freedB);
}

TEST_F(Grid, PlainSettersNeverLetAccessReachBeyondTheStorage) {
    // The plain setters change the size the grid claims, not its storage. Cell (15, 15) is inside
    // 20 by 20 but beyond the 9 by 9 cells that exist, so find reports it and addObject takes no
    // reference.
    grid->setWidth(20);
    grid->setHeight(20);
    EXPECT_EQ(grid->find(15, 15), nullptr);
    EXPECT_EQ(reportsOf("EArray2::find flow"), 1);
    RefPtr<Token> token = makeToken();
    grid->addObject(token.get(), Vec2(15, 15));
    EXPECT_EQ(token->getReferenceCount(), 1u);
    grid->clear();
}

TEST_F(Grid, DestructionReleasesObjectsThePlainSettersHid) {
    bool freedRow = false, freedColumn = false;
    grid->addObject(makeToken(&freedRow).get(), Vec2(2, 7));
    grid->addObject(makeToken(&freedColumn).get(), Vec2(6, 1));
    // Row 7 and column 6 now lie outside the visible 4 by 5 part, yet their cells still own
    // tokens. The destructor has to go by the storage and not by the current size, or both would
    // leak.
    grid->setHeight(5);
    grid->setWidth(4);
    grid.reset();
    EXPECT_TRUE(freedRow);
    EXPECT_TRUE(freedColumn);
}

TEST_F(Grid, PositionsNoCellCanHoldAreOutsideTheGrid) {
    RefPtr<Token> token = makeToken();
    grid->addObject(token.get(), Vec2(0, 0));
    const float nan = std::nanf("");
    // Converting NaN or a float too large for int is undefined in C++, so such positions have to
    // be refused before they are turned into indices.
    const Vec2 outside[] = {{1e12f, 0}, {0, -1e12f}, {nan, 0}, {0, nan}, {-1, 0}};
    for (const Vec2& position : outside) {
        platform::AssertHook::reset();
        EXPECT_EQ(grid->find(position), nullptr) << position.x << "," << position.y;
        grid->addObject(token.get(), position);
        grid->swap(Vec2(0, 0), position);
        // One report each from find, addObject and swap.
        EXPECT_EQ(platform::AssertHook::count(), 3) << position.x << "," << position.y;
    }
    EXPECT_EQ(grid->find(Vec2(-0.5f, 0.9f)), token.get());  // truncated toward zero: (0, 0)
    // The refused adds took no reference, and the refused swaps left the token at the origin.
    EXPECT_EQ(token->getReferenceCount(), 2u);
}

TEST_F(Grid, AnEmptyGridHoldsNothingUntilSized) {
    RefPtr<EArray2> empty(EArray2::create());
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->getMaxHeight(), 0);
    EXPECT_EQ(empty->find(0, 0), nullptr);
    // Sizing creates the cells; (1, 2) is the last one of a grid 2 wide and 3 high.
    empty->setSize(2, 3);
    RefPtr<Token> token = makeToken();
    empty->addObject(token.get(), Vec2(1, 2));
    EXPECT_EQ(empty->find(1, 2), token.get());
}

}  // namespace

TEST_F(Grid, RemoveObjectAtACellEmptiesThatCellOrFallsBackToTheSearch) {
    RefPtr<Token> stored = makeToken(), moved = makeToken();
    grid->addObject(stored.get(), Vec2(2, 3));
    grid->addObject(moved.get(), Vec2(6, 1));
    struct Case {
        Token* object;
        int x, y;  // where the caller believes it stands
        const char* why;
    } const cases[] = {
        {stored.get(), 2, 3, "the cell named"},
        {moved.get(), 6, 7, "a stale cell: found by the search"},
    };
    for (const Case& c : cases) {
        // The cell passed is only a hint. For the second case (6, 7) is empty while the object
        // stands at (6, 1), so the grid has to search for it.
        grid->removeObject(c.object, c.x, c.y);
        EXPECT_EQ(c.object->getReferenceCount(), 1u) << c.why;
        EXPECT_FALSE(EArray2::isFound(grid->find(c.object))) << c.why;
    }
    EXPECT_EQ(grid->find(2, 3), nullptr);
    EXPECT_EQ(grid->find(6, 1), nullptr);

    RefPtr<Token> stranger = makeToken(), kept = makeToken();
    grid->addObject(kept.get(), Vec2(0, 0));
    grid->removeObject(stranger.get(), 0, 0);  // another object in the cell named: untouched
    // A hint outside the grid must not be used as an index, and the search that follows finds
    // nothing to remove.
    grid->removeObject(stranger.get(), -1, 40);
    EXPECT_EQ(grid->find(0, 0), kept.get());
    EXPECT_EQ(kept->getReferenceCount(), 2u);
}
