// The end bonus: which pieces become props, and the firing order of the props.
#include <gtest/gtest.h>

#include "base/Notices.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "support/game/BoardTest.h"

using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;
using testing_support::LevelKeys;

namespace {

class EItemLogicEnd : public testing_support::BoardTest {};

// The n-th cell in column-major order, counted from 1.
Cell nth(int n) { return {(n - 1) / 9, (n - 1) % 9}; }

struct PickCase {
    int pieces;
    int stepsLeft;
    std::vector<int> picked;  // ordinals in visiting order
};

TEST_F(EItemLogicEnd, StepsLeftPickEvenlySpacedPieces) {
    // The spacing is pieces / steps in whole numbers, and the remainder shifts the start. 12
    // pieces for 5 steps give spacing 2 and remainder 2, so the picks begin at 3; 40 for 5 give
    // spacing 8 and begin at 1. With fewer pieces than steps nothing is picked, yet the notice is
    // still posted once.
    const PickCase cases[] = {
        {40, 5, {1, 9, 17, 25, 33}},
        {12, 5, {3, 5, 7, 9, 11}},
        {3, 5, {}},
        {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces, " << c.stepsLeft << " steps");
        // Blocks fill the rest, so the board holds exactly c.pieces coloured pieces, and n % 6 + 1
        // keeps their kinds within 1 to 6.
        BoardLayout layout = BoardLayout::filled(Star_Block);
        for (int n = 1; n <= c.pieces; ++n) layout.set(nth(n).first, nth(n).second, n % 6 + 1);
        // The steps left are MaxStep minus the run steps, so the 3 added here cancels the 3 set
        // below.
        build(layout, LevelKeys{{"MaxStep", std::to_string(c.stepsLeft + 3)}});
        EGameData::getInstance()->setRunSteps(3);

        logic().endChangeType();

        Cells expected;
        for (int n : c.picked) expected.push_back(nth(n));
        EXPECT_EQ(cellsOf(logic().getEndPieces()), expected);
        EXPECT_EQ(notices().count(notice::kUseSuccessStep), 1);
    }
}

TEST_F(EItemLogicEnd, NothingIsPickedWithoutStepsOrWhilePiecesArePending) {
    build(BoardLayout(), LevelKeys{{"MaxStep", "5"}});
    EGameData::getInstance()->setRunSteps(7);  // overspent: no step left
    logic().endChangeType();
    EXPECT_TRUE(logic().getEndPieces().empty());
    EXPECT_EQ(notices().count(notice::kUseSuccessStep), 0);

    EGameData::getInstance()->setRunSteps(0);
    logic().endChangeType();
    ASSERT_EQ(logic().getEndPieces().size(), 5u);
    // The five picked pieces are still pending, so this call adds none and posts no second notice.
    logic().endChangeType();
    EXPECT_EQ(logic().getEndPieces().size(), 5u);
    EXPECT_EQ(notices().count(notice::kUseSuccessStep), 1);
}

TEST_F(EItemLogicEnd, PropsFireInColumnOrderAfterTheScreensDelay) {
    build(BoardLayout().set(6, 0, 10001).set(1, 8, 10002).set(1, 2, 10003));
    logic().setEndDelay(2.5f);
    logic().endLogic();

    auto fired = notices().objects(notice::kEndSuccess);
    ASSERT_EQ(fired, (std::vector<platform::Ref*>{item(1, 2), item(1, 8), item(6, 0)}));
    // The count starts at the delay and rises by 1 for each prop: 3.5, 4.5, 5.5. getTime gives the
    // whole part, 3, 4, 5, and getFireOrder keeps the last value. The delay is then reset, so it
    // applies to one round only.
    EXPECT_EQ(item(1, 2)->getTime(), 3);
    EXPECT_EQ(item(1, 8)->getTime(), 4);
    EXPECT_EQ(item(6, 0)->getTime(), 5);
    EXPECT_FLOAT_EQ(logic().getFireOrder(), 5.5f);
    EXPECT_EQ(logic().getEndDelay(), 0.0f);
    auto order = notices().names({notice::kEndSuccess, notice::kEndDrop});
    // kEndDrop has to follow the last prop and comes once, however many props fired.
    EXPECT_EQ(order.back(), notice::kEndDrop);
    EXPECT_EQ(notices().count(notice::kEndDrop), 1);

    logic().endLogic();  // a second round counts from 1 again
    EXPECT_EQ(item(1, 2)->getTime(), 1);
}

TEST_F(EItemLogicEnd, AColourClearNextToAPropWaitsForItsColour) {
    BoardLayout layout = BoardLayout::filled(Star_Block);
    // These are ten pieces of colour 2, the only colour on the board. The prop at (0, 3) waits one
    // count for each of them, 10 + 1 = 11. The other two add no wait and follow at 12 and 13.
    for (int n = 20; n < 30; ++n) layout.set(nth(n).first, nth(n).second, 2);
    layout.set(0, 3, 10005).set(0, 4, 10001).set(8, 8, 10007);  // the last has no prop beside it
    build(layout);
    logic().endLogic();
    EXPECT_EQ(item(0, 3)->getTime(), 11);
    EXPECT_EQ(item(0, 4)->getTime(), 12);
    EXPECT_EQ(item(8, 8)->getTime(), 13);
}

TEST_F(EItemLogicEnd, APropTakenOffTheBoardWhileItFiresIsStillNumbered) {
    // The screen fires each prop from inside the post, which takes it off the grid.
    build(BoardLayout().set(2, 2, 10001).set(5, 5, 10002));
    std::vector<int> times;
    platform::NotificationCenter::getInstance().addObserver(this, notice::kEndSuccess, [&](platform::Ref* o) {
        auto* prop = static_cast<EItemBase*>(o);
        logic().removeFromArray(prop);
        // Clearing the pool frees objects that nothing else holds, so the getTime below depends on
        // endLogic keeping its own reference to the prop while it posts. The number must also be
        // set before the post.
        platform::AutoreleasePool::instance().clear();
        times.push_back(prop->getTime());
    });
    logic().endLogic();
    // The lambda refers to the local times, so it must not stay registered after this test.
    platform::NotificationCenter::getInstance().removeAllObservers(this);
    EXPECT_EQ(times, (std::vector<int>{1, 2}));
}

}  // namespace
