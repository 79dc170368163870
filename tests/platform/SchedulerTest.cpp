/*
 * Drives a Scheduler by hand with fixed frame times and checks which callbacks run, in what order
 * and with what dt. Most tests use the fixture's own scheduler: they register lambdas that fill a
 * list or bump a counter, then read it after some update calls. The last two go through the
 * Director's shared scheduler, where step runs the frame, so their entries have to be taken out
 * again.
 */
#include <string>
#include <vector>

#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/Scheduler.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

class SchedulerRun : public PlatformTest {
protected:
    Scheduler scheduler;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0, d = 0;  // distinct targets
};

}  // namespace

TEST_F(SchedulerRun, UpdatesRunByPriorityWithTiesInTheOrderScheduled) {
    scheduler.scheduleUpdate(&a, 5, false, [&](float) { calls.push_back("a5"); });
    scheduler.scheduleUpdate(&b, -1, false, [&](float) { calls.push_back("b-1"); });
    // Ties with a at priority 5 but is scheduled later, so it must come last: -1, 0, then a5
    // before c5.
    scheduler.scheduleUpdate(&c, 5, false, [&](float) { calls.push_back("c5"); });
    scheduler.scheduleUpdate(&d, 0, false, [&](float) { calls.push_back("d0"); });
    scheduler.update(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b-1", "d0", "a5", "c5"}));
}

TEST_F(SchedulerRun, IntervalCallbacksGetTheTimeSinceTheirLastCall) {
    std::vector<float> intervals;
    scheduler.schedule([&](float dt) { intervals.push_back(dt); }, &a, 0.1f, false, "tick");
    for (int i = 0; i < 30; ++i) scheduler.update(1.0f / 60);
    ASSERT_EQ(intervals.size(), 5u);  // at frames 6, 12, 18, 24, 30
    for (float dt : intervals) EXPECT_NEAR(dt, 0.1f, 1e-4);
    // A frame longer than several intervals calls once, with all of it.
    intervals.clear();
    // The last call came on frame 30, so no earlier time is left over. Three and a half intervals
    // have passed, yet no catch-up calls follow.
    scheduler.update(0.35f);
    ASSERT_EQ(intervals.size(), 1u);
    EXPECT_NEAR(intervals[0], 0.35f, 1e-5);
}

TEST_F(SchedulerRun, OneShotsFireOnceAfterTheirDelay) {
    int fired = 0;
    int frameFired = -1;
    // 0.5 s at 60 frames a second puts the call on frame 30. The loop goes on to frame 60 so that
    // a second call would show in fired.
    scheduler.scheduleOnce([&](float) { ++fired; }, &a, 0.5f, "once");
    for (int i = 1; i <= 60; ++i) {
        scheduler.update(1.0f / 60);
        if (fired == 1 && frameFired < 0) frameFired = i;
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(frameFired, 30);
    EXPECT_FALSE(scheduler.isScheduled("once", &a));
}

TEST_F(SchedulerRun, ALongOneShotDelayFiresAtTheFirstFrameReachingIt) {
    // Float sums of thousands of frame times run late by a frame or more.
    struct Case {
        float delay;
        float dt;
        int frame;
    };
    const Case cases[] = {{30.0f, 1.0f / 60, 1800}, {100.0f, 1.0f / 30, 3000}, {300.0f, 1.0f / 60, 18000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        int frameFired = -1;
        // The callback does not know the frame number, so it turns -1 into 0 as a signal and the
        // loop puts the frame in its place.
        scheduler.scheduleOnce([&](float) { frameFired = 0; }, &a, c.delay, "late");
        // Five spare frames let a late call be reported with its frame, while a call that never
        // comes ends the loop with -1.
        for (int i = 1; i <= c.frame + 5 && frameFired < 0; ++i) {
            scheduler.update(c.dt);
            if (frameFired == 0) frameFired = i;
        }
        EXPECT_EQ(frameFired, c.frame);
    }
}

TEST_F(SchedulerRun, RepeatCountsAndDelaysBeforeTheFirstCall) {
    std::vector<float> calls;
    // Repeat 2 means two calls after the first, at about 0.5, 0.7 and 0.9 s. The loop runs 6 s, so
    // a surplus call would show.
    scheduler.schedule([&](float dt) { calls.push_back(dt); }, &a, 0.2f, 2, 0.5f, false, "three");
    for (int i = 0; i < 120; ++i) scheduler.update(0.05f);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[0], 0.5f, 1e-4);
    EXPECT_NEAR(calls[1], 0.2f, 1e-4);
}

TEST_F(SchedulerRun, EntriesRemovedDuringAFrameAreNotCalledAndAddedOnesWaitForTheNext) {
    // a runs before both entries it removes: b has a higher priority number, and interval
    // callbacks come after the updates. d's -10 puts it ahead of a, but only from the next frame
    // on.
    scheduler.scheduleUpdate(&a, 0, false, [&](float) {
        calls.push_back("a");
        scheduler.unscheduleUpdate(&b);
        scheduler.unschedule("t", &c);
        scheduler.scheduleUpdate(&d, -10, false, [&](float) { calls.push_back("d"); });
    });
    scheduler.scheduleUpdate(&b, 1, false, [&](float) { calls.push_back("b"); });
    scheduler.schedule([&](float) { calls.push_back("t"); }, &c, 0, false, "t");
    scheduler.update(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    scheduler.update(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"d", "a"}));
}

TEST_F(SchedulerRun, ACallbackMayUnscheduleOrRescheduleItself) {
    int selfRemoving = 0, rescheduled = 0;
    scheduler.schedule(
        [&](float) {
            ++selfRemoving;
            scheduler.unschedule("self", &a);
        },
        &a, 0, false, "self");
    scheduler.scheduleOnce(
        [&](float) {
            ++rescheduled;
            // Reuses the key and target of the entry that is firing. The count is 1 here, so the
            // replacement is scheduled and brings it to 2.
            if (rescheduled < 3) scheduler.scheduleOnce([&](float) { ++rescheduled; }, &b, 0, "again");
        },
        &b, 0, "again");
    for (int i = 0; i < 5; ++i) scheduler.update(0.016f);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(rescheduled, 2);  // the replacement fires once and does not reschedule
}

TEST_F(SchedulerRun, PausedTargetsAreSkippedWithoutCountingTime) {
    int ticks = 0;
    scheduler.schedule([&](float) { ++ticks; }, &a, 0.1f, false, "tick");
    scheduler.pauseTarget(&a);
    for (int i = 0; i < 12; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(&a));
    scheduler.resumeTarget(&a);
    // Five frames are 0.083 s, still short of 0.1 s. Had the paused time been counted, a tick
    // would already have come here.
    for (int i = 0; i < 5; ++i) scheduler.update(1.0f / 60);
    EXPECT_EQ(ticks, 0);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(ticks, 1);
    scheduler.unscheduleAllForTarget(&a);
    EXPECT_FALSE(scheduler.isScheduled("tick", &a));
}

TEST_F(SchedulerRun, TheDirectorRunsActionsBeforeEveryUpdate) {
    Director& director = Director::getInstance();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    std::vector<float> seen;
    director.getScheduler().scheduleUpdate(&a, -1000, false,
                                           [&](float) { seen.push_back(node->getPositionX()); });
    // Half of the one-second move gives x = 50. If actions ran after the updates, the callback
    // would still see 0.
    director.step(0.5f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 50, 1e-3);
    // The callback refers to locals of this test and the shared scheduler outlives them, so the
    // entry must go before returning.
    director.getScheduler().unscheduleAllForTarget(&a);
}

TEST_F(SchedulerRun, DroppingACallbackThatOwnsANodeIsSafe) {
    // The callback holds the last reference to a node that has schedules of its own: its
    // destruction unschedules them while the dropped callback is being let go.
    Director& director = Director::getInstance();
    Scheduler& shared = director.getScheduler();
    int nodeTicks = 0;
    {
        RefPtr<Node> owned(Node::create());
        shared.schedule([&](float) { ++nodeTicks; }, owned.get(), 0, false, "own");
        // Captured by value, so this callback and the next each hold a reference; the node lives
        // until the second of them is dropped.
        shared.schedule([owned](float) {}, &a, 0, false, "holder");
        shared.scheduleUpdate(&b, 0, false, [owned](float) {});
    }
    director.step(0);  // the pool lets go: the callbacks are the node's only owners
    shared.unschedule("holder", &a);
    shared.unscheduleUpdate(&b);
    director.step(0.1f);
    EXPECT_EQ(nodeTicks, 1);  // the frame before the node went
    EXPECT_FALSE(shared.isScheduled("holder", &a));
}
