/*
 * Checks that a shake moves a node only within its strengths and returns it exactly to where it
 * began, whether it runs out or is stopped. The fixture puts a node in a running scene, and watch
 * steps the shake frame by frame, counting displacements for the tests to judge. Copies, reversed
 * shakes and the random range helper are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/Shake.h"
#include "platform/app/Director.h"
#include "platform/base/Ref.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"

using platform::RefPtr;
using platform::Vec2;

namespace {

class ShakeTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A fixed seed keeps the random draws repeatable, so the thresholds on the movement counts
        // do not pass or fail by chance.
        srand48(3);
        platform::Scene* scene = platform::Scene::create();
        platform::Director::getInstance().runWithScene(scene);
        node = platform::Node::create();
        node->setPosition(start);
        scene->addChild(node);
        stepFrames(1);
    }
    // Runs `shake` on the node for `frames` frames, checking every frame's offset.
    void watch(platform::Action* shake, int frames, float strengthX, float strengthY) {
        node->runAction(shake);
        for (int frame = 0; frame < frames; ++frame) {
            stepFrames(1);
            Vec2 offset = node->getPosition() - start;
            // A failed ASSERT leaves only this helper; the calling test carries on with the counts
            // gathered so far.
            ASSERT_LE(std::fabs(offset.x), strengthX) << "frame " << frame;
            ASSERT_LE(std::fabs(offset.y), strengthY) << "frame " << frame;
            if (offset.x != 0) ++movedX;
            if (offset.x < 0) ++leftOfStart;
            if (offset.y != 0) ++movedY;
        }
    }
    // Tests compare the final position with this one exactly, so a shake that undid its offsets by
    // arithmetic could miss through rounding.
    const Vec2 start{100.5f, 200.25f};
    platform::Node* node = nullptr;
    int movedX = 0, movedY = 0, leftOfStart = 0;
};

TEST_F(ShakeTest, StaysWithinItsStrengthEveryFrameAndEndsExactlyAtTheStart) {
    watch(Shake::create(0.5f, 5), 20, 5, 5);
    EXPECT_GT(movedX, 10);
    EXPECT_GT(movedY, 10);
    stepFrames(20);  // past the end
    EXPECT_EQ(node->getPosition(), start);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ShakeTest, StoppingEarlyPutsTheTargetBack) {
    Shake* shake = Shake::create(1.0f, 5);
    watch(shake, 10, 5, 5);
    // The node must still be displaced here, otherwise the next check would not show that stopping
    // is what restores it.
    EXPECT_NE(node->getPosition(), start);
    node->stopAction(shake);
    EXPECT_EQ(node->getPosition(), start);
}

TEST_F(ShakeTest, ReverseNegatesBothStrengthsAndShakesOverTheSameRanges) {
    // Neither action is running on a node yet, so the RefPtrs keep both alive while they are
    // inspected.
    RefPtr<Shake> original(Shake::create(1.0f, 5, 3));
    RefPtr<Shake> reversed(original->reverse());
    EXPECT_EQ(reversed->getDuration(), 1.0f);
    EXPECT_EQ(reversed->getStrengthX(), -5.0f);
    EXPECT_EQ(reversed->getStrengthY(), -3.0f);

    // The limits stay positive because negating a strength only swaps the ends of its range: 5 to
    // -5 covers the same offsets as -5 to 5.
    watch(reversed.get(), 40, 5, 3);
    EXPECT_GT(leftOfStart, 5);
    EXPECT_LT(leftOfStart, 35);  // both sides of the start, not only one
    stepFrames(40);
    EXPECT_EQ(node->getPosition(), start);
}

TEST_F(ShakeTest, CloneKeepsDurationAndStrengths) {
    RefPtr<Shake> original(Shake::create(0.5f, 2, 7));
    RefPtr<Shake> copy(original->clone());
    EXPECT_EQ(copy->getDuration(), 0.5f);
    EXPECT_EQ(copy->getStrengthX(), 2.0f);
    EXPECT_EQ(copy->getStrengthY(), 7.0f);
}

TEST(RangeRand, DrawsWithinTheGivenBounds) {
    struct Case {
        float min, max;
    } const cases[] = {{-5, 5}, {0, 1}, {5, -5}, {2, 2}};
    srand48(9);
    for (const Case& c : cases) {
        float low = std::fmin(c.min, c.max), high = std::fmax(c.min, c.max);
        for (int i = 0; i < 500; ++i) {
            float value = fgRangeRand(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
}

}  // namespace
