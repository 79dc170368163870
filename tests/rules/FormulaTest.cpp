/*
 * Checks the points for a number of items: 50 each up to 5, 60 each up to 10 and 75 each from 11,
 * except that 6 give 359.
 */
#include <gtest/gtest.h>

#include "board/iFormula.h"

namespace {

TEST(Formula, GetScoreFollowsTheThreeBandsWithDoubleTruncation) {
    struct Case {
        int items, points;
    } const cases[] = {{0, 0},   {1, 50},  {2, 100},  {5, 250},  {6, 359},  {7, 420},
                       {8, 480}, {9, 540}, {10, 600}, {11, 825}, {12, 900}, {20, 1500}};
    for (const Case& c : cases) EXPECT_EQ(iFormula::getInstance()->getScore(c.items), c.points) << c.items;
}

}  // namespace
