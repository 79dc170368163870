#include <cmath>
#include <functional>
#include <vector>

#include "platform/action/ActionManager.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

// A frame-time pattern: the n-th step lasts pattern[n % size].
struct FramePattern {
    const char* name;
    std::vector<float> dts;
};

// The whole frame rates land on many of the tested durations, while 0.013 divides none of them
// evenly, so parts end in the middle of a step and leave time over.
const FramePattern kPatterns[] = {
    {"60 fps", {1.0f / 60}},
    {"uneven 1/30 and 1/90", {1.0f / 30, 1.0f / 90}},
    {"30 fps", {1.0f / 30}},
    {"odd 0.013", {0.013f}},
};

class ActionTiming : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Steps with `pattern` until `done` or `limit` steps; returns the steps taken and the
    // exact (double) time elapsed at each.
    int stepUntil(const FramePattern& pattern, const std::function<bool()>& done, int limit = 1000) {
        times.clear();
        double elapsed = 0;
        for (int i = 0; i < limit; ++i) {
            // The index wraps round the pattern, so the uneven one alternates 1/30, 1/90, 1/30 and
            // so on.
            const float dt = pattern.dts[static_cast<std::size_t>(i) % pattern.dts.size()];
            elapsed += static_cast<double>(dt);
            times.push_back(elapsed);
            Director::getInstance().step(dt);
            if (done()) return i + 1;
        }
        // Running out of steps gives -1, which no result of firstStepReaching can equal, so a
        // callback that never fires fails the comparison.
        return -1;
    }
    // The first step (1-based) whose exact elapsed time reaches `seconds`.
    static int firstStepReaching(const FramePattern& pattern, double seconds) {
        double elapsed = 0;
        for (int i = 0;; ++i) {
            elapsed += static_cast<double>(pattern.dts[static_cast<std::size_t>(i) % pattern.dts.size()]);
            // The slack of 1e-7 keeps a rounding error in the sum from costing a whole step. For
            // 0.7 s the answer is step 42 at 60 fps and step 31 for the uneven pattern: 15 pairs
            // of 4/90 s, then 1/30 s.
            if (elapsed >= seconds - 1e-7) return i + 1;
        }
    }
    // Both pointers are borrowed: the director keeps the scene and the scene keeps the node.
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<double> times;
};

// An action built on the interval base, as the game's shake is: records what it is told.
class Probe final : public ActionInterval {
public:
    // The vector and the counter stay the caller's and must outlive the action, which writes to
    // them through plain pointers. The new probe is autoreleased, so the caller does not release
    // it.
    static Probe* create(float duration, std::vector<float>* fractions, int* stops) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->m_fractions = fractions;
        probe->m_stops = stops;
        probe->autorelease();
        return probe;
    }
    void update(float t) override { m_fractions->push_back(t); }
    // Counts the call before passing it on, so the base class still does its own stopping.
    void stop() override {
        ++*m_stops;
        ActionInterval::stop();
    }
    // A clone reports into the same vector and counter as its source. Reversing gives just a
    // clone, since recording has no direction.
    Probe* clone() const override { return create(m_duration, m_fractions, m_stops); }
    Probe* reverse() const override { return clone(); }

private:
    std::vector<float>* m_fractions = nullptr;
    int* m_stops = nullptr;
};

}  // namespace

// The two delays must behave as one of 0.7 s: if each were rounded up to whole frames, the
// callback would come late under some patterns.
TEST_F(ActionTiming, ACallbackAfterTwoDelaysFiresAtTheFirstStepReachingTheirSum) {
    for (const FramePattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.name);
        bool fired = false;
        node->runAction(Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.2f),
                                         CallFunc::create([&] { fired = true; })));
        EXPECT_EQ(stepUntil(pattern, [&] { return fired; }), firstStepReaching(pattern, 0.7));
    }
}

TEST_F(ActionTiming, LongDelaysFireAtTheFirstStepReachingThemToo) {
    // Float sums of thousands of frame times run late by a frame or more.
    for (const float seconds : {30.0f, 100.0f}) {
        for (const FramePattern& pattern : kPatterns) {
            SCOPED_TRACE(pattern.name);
            SCOPED_TRACE(seconds);
            bool fired = false;
            node->runAction(
                Sequence::create(DelayTime::create(seconds), CallFunc::create([&] { fired = true; })));
            // The default limit of 1000 steps is too short here: 100 s takes 6000 steps at 60 fps
            // and 7693 at 0.013 s.
            EXPECT_EQ(stepUntil(
                          pattern, [&] { return fired; }, 20000),
                      firstStepReaching(pattern, seconds));
        }
    }
}

TEST_F(ActionTiming, LeftoverTimeFlowsIntoTheNextPartInTheSameStep) {
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))));
    // The second step ends at 0.6 s: the first move is complete at 0.5 s and the 0.1 s left is a
    // fifth of the second, so y is already 20.
    const float expectedY[] = {0, 20, 80, 100};
    const float expectedX[] = {60, 100, 100, 100};
    for (int i = 0; i < 4; ++i) {
        Director::getInstance().step(0.3f);
        EXPECT_NEAR(node->getPositionX(), expectedX[i], 1e-3) << "step " << i;
        EXPECT_NEAR(node->getPositionY(), expectedY[i], 1e-3) << "step " << i;
    }
    // The sequence must drop out of the running actions in the step that completes it, with no
    // extra step to clean up.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ZeroLengthPartsCompleteInTheStepThatReachesThem) {
    std::vector<int> order;
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0),
                                     CallFunc::create([&] { order.push_back(2); }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { order.push_back(3); }), DelayTime::create(0),
                                     CallFunc::create([&] { order.push_back(4); })));
    // The first step passes the zero delay and stops at the delay of 0.1 s, which takes six frames
    // of 1/60 s in all: this one and the five below.
    Director::getInstance().step(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    stepFrames(5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ActionTiming, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    for (const FramePattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.name);
        // RepeatForever never ends by itself. Left running, the previous pattern's action would go
        // on counting into a variable that no longer exists.
        node->stopAllActions();
        int rounds = 0;
        node->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }))));
        // After each step the rounds are exactly the whole quarters of time elapsed.
        for (int i = 0; i < 240; ++i) {
            const float dt = pattern.dts[static_cast<std::size_t>(i) % pattern.dts.size()];
            Director::getInstance().step(dt);
        }
        double elapsed = 0;
        for (int i = 0; i < 240; ++i)
            elapsed += static_cast<double>(pattern.dts[static_cast<std::size_t>(i) % pattern.dts.size()]);
        // At 60 fps the 240 steps last 4 s and give 16 rounds; at 0.013 s they last 3.12 s and
        // give 12. The small addend keeps a sum just under a whole quarter from losing a round.
        EXPECT_EQ(rounds, static_cast<int>(std::floor(elapsed / 0.25 + 1e-7)));
    }
    // One long frame finishes several rounds at once.
    node->stopAllActions();
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++rounds; }))));
    // 1.1 s holds four quarters, and the 0.1 s left over only begins the fifth round.
    Director::getInstance().step(1.1f);
    EXPECT_EQ(rounds, 4);
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestPart) {
    for (const FramePattern& pattern : kPatterns) {
        SCOPED_TRACE(pattern.name);
        // MoveBy adds to the current position, so without this reset the second pattern would end
        // at 20 instead of 10.
        node->setPosition(0, 0);
        bool fired = false;
        node->runAction(
            Sequence::create(Spawn::create(MoveBy::create(0.2f, Vec2(10, 0)), DelayTime::create(0.5f)),
                             CallFunc::create([&] { fired = true; })));
        // The move is over after 0.2 s, but the callback has to wait for the delay beside it,
        // until 0.5 s.
        EXPECT_EQ(stepUntil(pattern, [&] { return fired; }), firstStepReaching(pattern, 0.5));
        EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    }
}

TEST_F(ActionTiming, RepeatRunsItsPartTheGivenNumberOfTimes) {
    int calls = 0;
    bool done = false;
    node->runAction(Sequence::create(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3),
        CallFunc::create([&] { done = true; })));
    // Three rounds of 0.1 s end at step 18, and the callback after the repeat fires in that same
    // step.
    EXPECT_EQ(stepUntil(kPatterns[0], [&] { return done; }), firstStepReaching(kPatterns[0], 0.3));
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTiming, IntervalBaseGetsFractionsAndOneStop) {
    std::vector<float> fractions;
    int stops = 0;
    node->runAction(Probe::create(0.1f, &fractions, &stops));
    stepFrames(10);
    // A duration of 0.1 s takes six frames, so the other four of the ten must bring no further
    // fraction. The last one is compared exactly, because an action has to finish on 1 and not
    // near it.
    ASSERT_EQ(fractions.size(), 6u);
    EXPECT_NEAR(fractions.front(), 1.0f / 6, 1e-4);
    EXPECT_EQ(fractions.back(), 1.0f);
    EXPECT_EQ(stops, 1);
    // Stopped early: stop runs once and no fraction after it.
    fractions.clear();
    Action* running = node->runAction(Probe::create(1.0f, &fractions, &stops));
    stepFrames(3);
    node->stopAction(running);
    stepFrames(3);
    EXPECT_EQ(fractions.size(), 3u);
    // The counter is not cleared between the two probes: one stop from the finished action plus
    // one from the stopped action.
    EXPECT_EQ(stops, 2);
}

TEST_F(ActionTiming, ActionsOfMovesScalesRotationsAndFadesReachTheirEnds) {
    node->setRotationSkewY(180);  // mirrored: a rotation must keep the mirror
    node->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(30, 40)), ScaleTo::create(0.5f, 2, 3),
                                  RotateBy::create(0.5f, 90), FadeOut::create(0.5f)));
    stepSeconds(0.25f);
    // Halfway through, x is half of 30, the y scale is midway from 1 to 3, and the opacity is
    // about half of 255.
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 2, 1e-3);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    stepSeconds(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    EXPECT_NEAR(node->getRotationSkewX(), 90, 1e-3);
    // Both skews turn by 90, so the 180 between them, which makes the mirror, is still there.
    EXPECT_NEAR(node->getRotationSkewY(), 270, 1e-3);
    EXPECT_EQ(node->getOpacity(), 0);

    // RotateTo goes the short way round; ScaleBy multiplies; reversed moves come back.
    node->setRotation(350);
    node->runAction(Sequence::create(
        RotateTo::create(0.1f, 10), ScaleBy::create(0.1f, 0.5f),
        Sequence::create(MoveBy::create(0.1f, Vec2(5, 5)), MoveBy::create(0.1f, Vec2(5, 5)))->reverse()));
    // Halfway through the first part the turn from 350 to 10 has covered 10 of its 20 degrees and
    // stands at zero; the long way would stand at 180.
    stepSeconds(0.05f);
    EXPECT_NEAR(std::fmod(node->getRotation() + 360, 360.0f), 0, 1e-2);
    stepSeconds(0.5f);
    EXPECT_NEAR(std::fmod(node->getRotation() + 360, 360.0f), 10, 1e-3);
    EXPECT_NEAR(node->getScaleX(), 1, 1e-4);
    // The reversed moves take 5 and 5 off the 30 reached earlier, and the halved scale brings 2
    // back to 1.
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
}

TEST_F(ActionTiming, RotateToTurnsTheShortWayWithinATurnSpinsBeyondItAndKeepsAMirror) {
    struct Case {
        const char* name;
        float from, to;
        bool mirrored;
        float halfway;  // the rotation halfway through
    };
    // The first case expects 0 and not 360 halfway, so a start of 350 has to count as -10. A
    // target of 1500 lies beyond one turn and is spun in full, giving 750 halfway.
    const Case cases[] = {
        {"short way over zero", 350, 10, false, 0},
        {"short way back", 10, -90, false, -40},
        {"a spin of several turns", 0, 1500, false, 750},
        {"mirrored", 0, 90, true, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        node->setRotation(c.from);
        // The mirror goes on after setRotation, which gives both skews the same angle.
        if (c.mirrored) node->setRotationSkewY(c.from + 180);
        node->runAction(RotateTo::create(1.0f, c.to));
        Director::getInstance().step(0.5f);
        EXPECT_NEAR(node->getRotationSkewX(), c.halfway, 1e-3);
        Director::getInstance().step(0.5f);
        // The end may differ from the target by whole turns, so only the remainder is compared.
        EXPECT_NEAR(std::fmod(node->getRotationSkewX() - c.to, 360.0f), 0, 1e-3);
        EXPECT_NEAR(node->getRotationSkewY() - node->getRotationSkewX(), c.mirrored ? 180 : 0, 1e-3);
    }
}

TEST_F(ActionTiming, EasingReachesTheSameEndOnACurve) {
    node->runAction(EaseIn::create(MoveBy::create(1.0f, Vec2(100, 0)), 2));
    stepSeconds(0.5f);
    // With a rate of 2, easing in squares the time: 0.5 becomes 0.25, a quarter of the way.
    EXPECT_NEAR(node->getPositionX(), 25, 0.5);
    stepSeconds(0.6f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    node->runAction(EaseOut::create(MoveBy::create(1.0f, Vec2(100, 0)), 2));
    stepSeconds(0.25f);
    // Easing out takes the root instead: 0.25 becomes 0.5, so the second move has added 50 to the
    // 100 already reached.
    EXPECT_NEAR(node->getPositionX(), 150, 0.5);
}

TEST_F(ActionTiming, ShowHideAndClonesRunIndependently) {
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create()));
    Director::getInstance().step(0.05f);
    EXPECT_FALSE(node->isVisible());
    Director::getInstance().step(0.05f);
    EXPECT_TRUE(node->isVisible());
    Node* other = Node::create();
    scene->addChild(other);
    MoveBy* move = MoveBy::create(0.1f, Vec2(10, 0));
    node->runAction(move);
    // The second node gets a clone because an action holds its own target and progress, so one
    // object cannot drive two nodes.
    other->runAction(move->clone());
    stepFrames(12);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 10, 1e-3);
}

class ActionSafety : public ActionTiming {};

// A node that counts its destruction.
struct Counted final : Node {
    // Points at the test's counter, which must outlive the node because the destructor writes to
    // it.
    int* gone;
    explicit Counted(int* g) : gone(g) {}
    ~Counted() override { ++*gone; }
};

TEST_F(ActionSafety, ACallbackThatRemovesItsOwnNodeEndsTheSequence) {
    bool later = false;
    int gone = 0;
    auto* victim = new Counted(&gone);
    victim->autorelease();
    scene->addChild(victim);
    Director::getInstance().step(0);  // the pool lets go: the scene is the only owner
    victim->runAction(Sequence::create(DelayTime::create(0.1f),
                                       CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                       CallFunc::create([&] { later = true; })));
    stepFrames(12);
    // Exactly one destruction shows that nothing kept the node after the step and nothing released
    // it twice. The pointer must not be used from here on.
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(later);
    EXPECT_EQ(Director::getInstance().getActionManager().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSafety, RemoveSelfFreesTheNodeAfterTheStep) {
    Node* child = Node::create();
    scene->addChild(child);
    // The delay of 0.05 s ends in the third frame; the check asks the scene, since the child may
    // no longer exist.
    child->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    stepFrames(4);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only the fixture's node
}

TEST_F(ActionSafety, ACallbackThatStopsActionsOfOtherNodesStopsThemAtOnce) {
    Node* other = Node::create();
    scene->addChild(other);
    int otherSteps = 0;
    // The node's action runs first (it was added first) and stops the other node's.
    node->runAction(Sequence::create(DelayTime::create(0.03f), CallFunc::create([&] {
                                         other->stopAllActions();
                                         other->removeFromParent();
                                     })));
    // With rounds of only 0.001 s, a single step would add many to the counter, so even one
    // advance after the stop would show.
    other->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.001f), CallFunc::create([&] { ++otherSteps; }))));
    Director::getInstance().step(0.02f);
    const int before = otherSteps;
    // This step passes 0.03 s and fires the callback; the other action is due later in the same
    // step and must already be skipped.
    Director::getInstance().step(0.02f);
    EXPECT_EQ(otherSteps, before);
    stepFrames(3);
    EXPECT_EQ(otherSteps, before);
}

TEST_F(ActionSafety, ARunningActionKeepsItsTargetAlive) {
    int gone = 0;
    auto* loose = new Counted(&gone);  // in no scene, owned by the pool only
    loose->autorelease();
    bool called = false;
    loose->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { called = true; })));
    // The node never enters a scene, so the test resumes its actions by hand.
    Director::getInstance().getActionManager().resumeTarget(loose);
    stepFrames(3);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(loose->getReferenceCount(), 1u);  // the action's
    // The action ends within these frames and gives up the last reference, so the node is
    // destroyed and must not be touched again.
    stepFrames(10);
    EXPECT_TRUE(called);
    EXPECT_EQ(gone, 1);
}

TEST_F(ActionSafety, StoppingAllActionsFromInsideAnActionIsSafe) {
    int after = 0;
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; })));
    // This delay is shorter than a frame and would fire in the first step, had the action before
    // it not stopped everything.
    node->runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++after; })));
    stepFrames(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionSafety, ASequenceRunAgainFromItsOwnCallbackStartsOverFromItsFirstPart) {
    std::vector<int> order;
    int restarts = 0;
    // Declared before it is filled because the callback captures it by reference and needs it to
    // start the sequence again.
    Sequence* sequence = nullptr;
    sequence = Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.1f),
                                CallFunc::create([&] {
                                    order.push_back(2);
                                    // Only the first pass restarts the sequence; the second
                                    // returns here and lets it run on to its last part.
                                    if (restarts++ > 0) return;
                                    node->stopAllActions();
                                    node->runAction(sequence);
                                }),
                                CallFunc::create([&] { order.push_back(3); }));
    // Stopping the actions gives up the reference held for the running sequence. This one keeps
    // the object alive while its own callback starts it again.
    RefPtr<Sequence> keep(sequence);
    node->runAction(sequence);
    stepFrames(30);
    // The first pass is cut off after 2, so its 3 never comes; the second starts from the first
    // part and runs to the end.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 3}));
}

TEST_F(ActionSafety, ActionsStartedFromACallbackWaitForTheNextStepWhateverTheirTarget) {
    Node* busy = Node::create();  // has actions already, stepped after the node
    Node* idle = Node::create();  // has none yet
    scene->addChild(busy);
    scene->addChild(idle);
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         for (Node* n : {node, busy, idle})
                                             n->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
                                     })));
    busy->runAction(DelayTime::create(10));
    // The callback fires at the end of the first step, so nothing has moved yet. The next 0.1 s is
    // a tenth of each move, 10 of 100, for all three nodes alike.
    for (const float expectedX : {0.0f, 10.0f}) {
        Director::getInstance().step(0.1f);
        for (Node* n : {node, busy, idle}) EXPECT_NEAR(n->getPositionX(), expectedX, 1e-3);
    }
}

TEST_F(ActionSafety, AFinishedActionRunsAgainOnAnotherNodeAndTargetsTakingTurnsKeepTheirOwnState) {
    // The targets' bookkeeping is reused once their actions finish: each new target must
    // start with its own pause state and none of the previous one's entries.
    RefPtr<Action> turn(Sequence::create(RotateTo::create(0.1f, 20), RotateTo::create(0.1f, 0)));
    Node* second = Node::create();
    scene->addChild(second);
    RefPtr<Node> offStage(Node::create());  // not running: its actions wait, paused
    node->runAction(turn.get());
    stepFrames(15);
    ASSERT_EQ(turn->getTarget(), nullptr);
    ASSERT_EQ(node->getNumberOfRunningActions(), 0u);

    offStage->runAction(MoveBy::create(0.1f, Vec2(50, 0)));
    second->runAction(turn.get());
    stepFrames(6);
    EXPECT_NEAR(second->getRotation(), 20, 1e-3) << "the same sequence ran again from its start";
    EXPECT_NEAR(offStage->getPositionX(), 0, 1e-3) << "a paused target stays paused";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepFrames(10);
    EXPECT_NEAR(second->getRotation(), 0, 1e-3);
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(offStage->getNumberOfRunningActions(), 1u);
    Director::getInstance().getActionManager().resumeTarget(offStage.get());
    stepFrames(10);
    EXPECT_NEAR(offStage->getPositionX(), 50, 1e-3);
}
