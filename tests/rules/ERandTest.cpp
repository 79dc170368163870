/*
 * Checks the random draws used by the board: the range they cover, the value they leave out, how
 * they repeat with a seed, and what they report and return when no valid value exists. Each test
 * that looks at drawn values seeds the shared generator with srand48 first, which makes its result
 * the same on every run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "board/ERand.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "support/PlatformTest.h"

namespace {

class ERandTest : public testing_support::PlatformTest {
protected:
    platform::LogCapture quiet;
};

TEST_F(ERandTest, GetRandStaysInItsHalfOpenRangeAndReachesBothEnds) {
    struct Case {
        int low, high;
    } const cases[] = {{0, 2}, {0, 9}, {1, 7}, {-3, 3}, {100, 101}};
    // With at most nine values in a range, 2000 draws reach every one in practice, and the fixed
    // seed rules out a chance failure.
    srand48(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int value = ERand::getRand(c.low, c.high);
            ASSERT_GE(value, c.low) << c.low << ".." << c.high;
            ASSERT_LT(value, c.high) << c.low << ".." << c.high;
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low) << c.low << ".." << c.high;
    }
    EXPECT_EQ(platform::AssertHook::count(), 0);
}

TEST_F(ERandTest, GetRandExceptNeverGivesTheExceptionNorTheUpperBound) {
    srand48(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(ERand::getRandExcept(1, 7, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 5, 6}));
}

// The second loop matches only if each call takes the same number of draws from the generator, so
// an extra draw inside getRand would shift the values that follow.
TEST_F(ERandTest, DrawsComeFromTheSharedGeneratorSoASeedRepeatsThem) {
    srand48(42);
    int first[5];
    for (int& value : first) value = ERand::getRand(0, 1000);
    srand48(42);
    for (int value : first) EXPECT_EQ(ERand::getRand(0, 1000), value);
    // The value is the generator's own next draw, reduced to the range.
    srand48(42);
    EXPECT_EQ(first[0], static_cast<int>(lrand48() % 1000));
}

TEST_F(ERandTest, AnEmptyRangeIsReportedAndGivesTheLowBound) {
    EXPECT_EQ(ERand::getRand(5, 5), 5);
    EXPECT_EQ(ERand::getRand(6, 2), 6);
    EXPECT_EQ(platform::AssertHook::count(), 2);
    EXPECT_TRUE(platform::AssertHook::reported("ERand::getRand _low must be < _high"));
}

// In the range 4 to 5 the only value is 4. With 4 excepted it is returned all the same, along with
// a report. With 9 excepted, nothing is in the way and nothing is reported.
TEST_F(ERandTest, GetRandExceptWithNoOtherValueReportsInsteadOfLoopingForever) {
    struct Case {
        int low, high, except, result;
        const char* report;  // null: nothing reported
    } const cases[] = {
        {4, 5, 4, 4, "ERand::getRandExcept no value but the excepted one"},
        {5, 5, 5, 5, "ERand::getRandExcept no value but the excepted one"},
        // An empty range that does not hit the exception is getRand's own fault and outcome.
        {5, 5, 3, 5, "ERand::getRand _low must be < _high"},
        {4, 5, 9, 4, nullptr},
    };
    for (const Case& c : cases) {
        // The hook counts over the whole test, so it is reset to let each case expect 0 or 1.
        platform::AssertHook::reset();
        EXPECT_EQ(ERand::getRandExcept(c.low, c.high, c.except), c.result) << c.low << ".." << c.high;
        EXPECT_EQ(platform::AssertHook::count(), c.report ? 1 : 0) << c.low << ".." << c.high;
        if (c.report) {
            EXPECT_TRUE(platform::AssertHook::reported(c.report)) << c.low << ".." << c.high;
        }
    }
}

}  // namespace
