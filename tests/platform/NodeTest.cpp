#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/action/ActionManager.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

using Journal = std::vector<std::string>;

// A node that writes what happens to it (enter, exit, draw, destruction) into a journal.
class Marker final : public Node {
public:
    // The result is autoreleased, so it lives on only if a parent or a RefPtr takes it. The
    // journal is written to even from the destructor and must outlive the marker.
    static Marker* create(const std::string& name, Journal* journal) {
        auto* m = new Marker(name, journal);
        m->autorelease();
        return m;
    }
    void onEnter() override {
        // Written before the base call, which passes the event on to the children, so a parent's
        // line comes before theirs. The hook runs after the base call, when the children have been
        // told.
        m_journal->push_back("enter " + m_name);
        Node::onEnter();
        if (onEntered) onEntered();
    }
    void onExit() override {
        m_journal->push_back("exit " + m_name);
        Node::onExit();
        if (onExited) onExited();
    }
    void draw(RenderTarget&, const AffineTransform&, uint8_t opacity) override {
        m_journal->push_back("draw " + m_name);
        // Keeps the opacity handed down by the visit, so that a test can compare it with
        // getDisplayedOpacity().
        lastOpacity = opacity;
    }
    ~Marker() override { m_journal->push_back("gone " + m_name); }

    std::function<void()> onEntered, onExited;
    uint8_t lastOpacity = 0;

private:
    Marker(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}
    std::string m_name;
    Journal* m_journal;
};

// Keeps the lines that start with `prefix`, in order; rfind with position 0 can match only at the
// very start.
Journal only(const Journal& journal, const std::string& prefix) {
    Journal kept;
    for (const std::string& line : journal)
        if (line.rfind(prefix, 0) == 0) kept.push_back(line);
    return kept;
}

class NodeTree : public PlatformTest {
protected:
    // The scene is running before the test body begins, so nodes added to it enter at once.
    void SetUp() override {
        PlatformTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    // Clears the journal first, so anything recorded earlier is lost. It visits the scene
    // directly, without a director frame, and so runs no actions or schedules.
    Journal draw() {
        journal.clear();
        testing_support::RecordingTarget target;
        scene->visit(target, AffineTransform::identity(), 255);
        return only(journal, "draw ");
    }
    Scene* scene = nullptr;
    Journal journal;
};

// `local` is a point in the node's own content space, and `expected` is the same point in its
// parent's space.
struct TransformCase {
    const char* name;
    Vec2 anchor;
    Size size;
    Vec2 position;
    float scaleX, scaleY, skewX, skewY;
    Vec2 local, expected;
};

}  // namespace

TEST(NodeTransform, MapsContentPointsIntoTheParent) {
    // A point is taken relative to the anchor, scaled, turned and then moved to the position. For
    // a centre anchor on 100 by 50, (0, 0) becomes (-50, -25) and lands on (150, 275); scale 2
    // doubles the offset and gives (100, 250). Skew Y 180 negates only x, so (0, 25) goes from -50
    // to +50 and lands on (250, 300).
    const TransformCase cases[] = {
        {"anchor centre", {0.5f, 0.5f}, {100, 50}, {200, 300}, 1, 1, 0, 0, {0, 0}, {150, 275}},
        {"anchor centre, top right", {0.5f, 0.5f}, {100, 50}, {200, 300}, 1, 1, 0, 0, {100, 50}, {250, 325}},
        {"scaled about the anchor", {0.5f, 0.5f}, {100, 50}, {200, 300}, 2, 2, 0, 0, {0, 0}, {100, 250}},
        {"x and y scales apart", {0, 0}, {10, 10}, {5, 5}, 3, 0.5f, 0, 0, {2, 2}, {11, 6}},
        {"rotation is clockwise", {0, 0}, {10, 10}, {0, 0}, 1, 1, 90, 90, {1, 0}, {0, -1}},
        {"rotation about the anchor", {0.5f, 0.5f}, {100, 50}, {0, 0}, 1, 1, 90, 90, {100, 25}, {0, -50}},
        {"skew Y 180 mirrors left to right",
         {0.5f, 0.5f},
         {100, 50},
         {200, 300},
         1,
         1,
         0,
         180,
         {0, 25},
         {250, 300}},
        {"skew Y 180, right edge", {0.5f, 0.5f}, {100, 50}, {200, 300}, 1, 1, 0, 180, {100, 40}, {150, 315}},
        {"skew X 180 mirrors top to bottom",
         {0.5f, 0.5f},
         {100, 50},
         {200, 300},
         1,
         1,
         180,
         0,
         {50, 50},
         {200, 275}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node(Node::create());
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        // Equal skews act as a rotation, as in the 90/90 cases. They are set separately here so
        // that one axis can be mirrored alone.
        node->setRotationSkewX(c.skewX);
        node->setRotationSkewY(c.skewY);
        const Vec2 p = node->getNodeToParentTransform().apply(c.local);
        // Sines and cosines in floating point are not exact, hence the tolerance.
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
}

TEST(NodeTransform, WorldAndNodeSpaceRoundTripThroughNestedTransforms) {
    // Only the root needs a RefPtr; the other nodes are kept alive by their parents.
    RefPtr<Node> root(Node::create());
    root->setPosition(100, 100);
    root->setScale(2);
    Node* middle = Node::create();
    middle->setContentSize(Size(40, 40));
    middle->setAnchorPoint(Vec2(0.5f, 0.5f));
    middle->setPosition(10, 10);
    middle->setRotation(30);
    // Uneven scale under a rotation, with a mirrored leaf inside, means the way back must invert
    // the whole chain of matrices, not just subtract positions.
    middle->setScale(0.5f, 1.5f);
    root->addChild(middle);
    Node* leaf = Node::create();
    leaf->setContentSize(Size(8, 8));
    leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setPosition(30, 5);
    leaf->setRotationSkewY(180);
    middle->addChild(leaf);

    // The last point lies outside the 8 by 8 content, where the conversion has to hold as well.
    for (const Vec2 local : {Vec2(0, 0), Vec2(8, 8), Vec2(-3, 17)}) {
        const Vec2 world = leaf->convertToWorldSpace(local);
        const Vec2 back = leaf->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, local.x, 1e-3);
        EXPECT_NEAR(back.y, local.y, 1e-3);
    }
    // Without rotation the world point is plain arithmetic: root scale 2 at (100, 100).
    Node* plain = Node::create();
    plain->setPosition(10, 10);
    root->addChild(plain);
    // (1, 1) plus the position (10, 10) is 11, doubled is 22, and the root's 100 makes 122.
    const Vec2 world = plain->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(world.x, 122, 1e-4);
    EXPECT_NEAR(world.y, 122, 1e-4);
}

TEST(NodeTransform, BoundingBoxCoversTheTurnedContent) {
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(0, 0);
    node->setRotation(90);
    // A quarter turn about the centre swaps the extents: 100 by 50 becomes 50 wide and 100 high
    // around the origin.
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), -25, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 25, 1e-3);
    EXPECT_NEAR(box.getMinY(), -50, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 50, 1e-3);
}

TEST_F(NodeTree, LayersArePlacedByTheirLowerLeftCornerWhateverTheAnchor) {
    Layer* layer = Layer::create();
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(10, 20);
    // An ordinary node with this anchor would be shifted by half its size, but the layer's corner
    // stays exactly at its position.
    const Vec2 corner = layer->getNodeToParentTransform().apply(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 10, 1e-4);
    EXPECT_NEAR(corner.y, 20, 1e-4);
    EXPECT_EQ(layer->getContentSize(), Director::getInstance().getWinSize());
}

TEST_F(NodeTree, ChildrenDrawByZWithTiesInArrivalOrderAndNegativeZFirst) {
    Marker* parent = Marker::create("P", &journal);
    scene->addChild(parent);
    parent->addChild(Marker::create("A", &journal), 0);
    parent->addChild(Marker::create("B", &journal), -1);
    parent->addChild(Marker::create("C", &journal), 0);
    Marker* d = Marker::create("D", &journal);
    parent->addChild(d, 2);
    parent->addChild(Marker::create("E", &journal), -1);
    // Children with negative z come before the parent's own drawing, the rest after it. The child
    // list is now in the order B, E, A, C, D, so index 2 below is A.
    EXPECT_EQ(draw(), (Journal{"draw B", "draw E", "draw P", "draw A", "draw C", "draw D"}));

    // Raising A to D's z puts it before D, which arrived later.
    parent->getChildren()[2]->setLocalZOrder(2);
    EXPECT_EQ(draw(), (Journal{"draw B", "draw E", "draw P", "draw C", "draw A", "draw D"}));
    // A z below all the others moves D ahead of B and E, and so ahead of the parent too.
    d->setLocalZOrder(-5);
    EXPECT_EQ(draw(), (Journal{"draw D", "draw B", "draw E", "draw P", "draw C", "draw A"}));
}

TEST_F(NodeTree, InvisibleNodesHideTheirSubtreeAndOpacityCascades) {
    Marker* parent = Marker::create("P", &journal);
    Marker* child = Marker::create("C", &journal);
    scene->addChild(parent);
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 × 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    draw();
    EXPECT_EQ(child->lastOpacity, 64);
    parent->setVisible(false);
    EXPECT_TRUE(draw().empty());
    // Visibility here depends on the ancestors too; the child itself was never hidden.
    EXPECT_FALSE(child->isVisibleInTree());
}

TEST_F(NodeTree, AClippedNodeDrawsItsSubtreeInsideAFixedRectangleOfItsParent) {
    Node* frame = Node::create();
    frame->setPosition(100, 50);  // a plain node's anchor is its lower-left corner here (size 0)
    scene->addChild(frame);
    LayerColor* piece = LayerColor::create(Color4B(255, 0, 0, 255), 20, 20);
    piece->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 5, 5));
    frame->addChild(piece);
    piece->setClipRect(Rect(10, 10, 60, 40));

    // The clip is the parent's rectangle in the world, wherever the node itself has moved to,
    // and it holds the node's children too.
    for (float y : {0.0f, 200.0f}) {
        piece->setPosition(20, y);
        testing_support::RecordingTarget target;
        scene->visit(target, AffineTransform::identity(), 255);
        std::vector<std::string> what;
        for (const auto& d : target.draws) what.push_back(d.what);
        EXPECT_EQ(what, (std::vector<std::string>{"pushClip", "solid", "solid", "popClip"})) << y;
        EXPECT_TRUE(target.draws.front().clip.equals(Rect(110, 60, 60, 40))) << y;
    }

    piece->clearClipRect();
    testing_support::RecordingTarget target;
    scene->visit(target, AffineTransform::identity(), 255);
    ASSERT_EQ(target.draws.size(), 2u);
    EXPECT_EQ(target.draws.front().what, "solid");
}

TEST_F(NodeTree, EnterAndExitReachTheWholeSubtreeOnce) {
    Marker* parent = Marker::create("P", &journal);
    Marker* a = Marker::create("A", &journal);
    Marker* b = Marker::create("B", &journal);
    parent->addChild(a);
    parent->addChild(b);
    // A adds a child to its parent while entering and removes B while leaving.
    a->onEntered = [&] { parent->addChild(Marker::create("late", &journal)); };
    // Both hooks change the child list while the parent is walking it. The walk must neither skip
    // a child nor notify one twice.
    a->onExited = [&] { b->removeFromParent(); };
    scene->addChild(parent);
    // The late child enters as soon as it is added to its running parent, which is before the walk
    // gets to B.
    EXPECT_EQ(only(journal, "enter"), (Journal{"enter P", "enter A", "enter late", "enter B"}));
    journal.clear();
    // Without this reference the parent could be destroyed on removal, and the count below would
    // read freed memory.
    RefPtr<Marker> keepParent(parent);
    parent->removeFromParent();
    // The step releases pooled references. B has lost its parent by now and is destroyed, while A
    // and the late child still belong to the kept parent.
    Director::getInstance().step(0);
    // B leaves when A's hook removes it, ahead of the late child, and the walk must not report it
    // again.
    EXPECT_EQ(only(journal, "exit"), (Journal{"exit P", "exit A", "exit B", "exit late"}));
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(only(journal, "gone"), (Journal{"gone B"}));
}

TEST_F(NodeTree, ChildrenRemovedDuringADrawAreNotTouchedAfterwards) {
    // A node whose draw removes a later sibling: the walk must not reach freed memory.
    class Remover final : public Node {
    public:
        Node* victim = nullptr;
        void draw(RenderTarget&, const AffineTransform&, uint8_t) override {
            if (victim) victim->removeFromParent();
            // Cleared so that a later draw does not use a pointer to a node that may be gone.
            victim = nullptr;
        }
    };
    auto* remover = new Remover();
    remover->autorelease();
    scene->addChild(remover);
    Marker* victim = Marker::create("V", &journal);
    scene->addChild(victim);
    remover->victim = victim;
    Director::getInstance().step(0);  // drain: the scene is the victim's only owner
    // The removal in this draw drops the scene's reference to V while the scene is still going
    // through its children.
    draw();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(NodeTree, LeavingTheScenePausesActionsAndSchedulesAndEnteringResumes) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    int ticks = 0;
    // Interval 0 fires once per frame.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    stepFrames(10);
    // Holds the node while it has no parent, so that it can be added again.
    RefPtr<Node> keep(node);
    // Passing false leaves the action and the schedule registered but paused; removal with cleanup
    // would discard them.
    node->removeFromParentAndCleanup(false);
    const float x = node->getPositionX();
    const int ticksBefore = ticks;
    stepFrames(10);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(ticks, ticksBefore);
    scene->addChild(node);
    stepFrames(10);
    // The action covers 60 units in one second. The 10 frames before and the 10 after the break
    // add up to 20, so the time away did not count.
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_EQ(ticks, ticksBefore + 10);
}

TEST_F(NodeTree, RemovingWithCleanupStopsEverythingForGood) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    node->schedule([](float) {}, 0, "tick");
    RefPtr<Node> keep(node);
    // Here the default removal cleans up, so adding the node again finds nothing to resume.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node);
    stepFrames(5);
    EXPECT_EQ(node->getPositionX(), 0);
}

TEST_F(NodeTree, ADestroyedNodeLeavesNothingThatCallsItBack) {
    int calls = 0;
    {
        RefPtr<Node> node(Node::create());
        // One registration of each kind is made: schedule, update, notification and key listener.
        // All of them must go when the node does.
        node->schedule([&](float) { ++calls; }, 0, "tick");
        node->scheduleUpdate();
        NotificationCenter::getInstance().addObserver(node.get(), "ping", [&](Ref*) { ++calls; });
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&](int, Event*) { ++calls; };
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                            node.get());
        scene->addChild(node.get());
        node->removeFromParentAndCleanup(false);  // leaves without cleanup: only destruction unregisters
    }
    // Releases any pooled reference left after the RefPtr is gone, so the node is destroyed before
    // the events below are sent.
    Director::getInstance().step(0);
    NotificationCenter::getInstance().postNotification("ping");
    Director::getInstance().getEventDispatcher().dispatchKey(kKeyBack, false);
    stepFrames(3);
    EXPECT_EQ(calls, 0);
    // Zero calls alone would not prove removal, since registrations of a node outside the scene
    // may just be paused. The counts show that they are gone.
    EXPECT_EQ(NotificationCenter::getInstance().observerCount("ping"), 0);
    EXPECT_EQ(Director::getInstance().getEventDispatcher().listenerCount(), 0u);
}

TEST_F(NodeTree, TagsFindAndRemoveChildren) {
    Node* a = Node::create();
    // The second argument is the z order and the third is the tag.
    scene->addChild(a, 0, 7);
    scene->addChild(Node::create(), 0, 8);
    EXPECT_EQ(scene->getChildByTag(7), a);
    EXPECT_EQ(scene->getChildByTag(kInvalidTag), nullptr);
    scene->removeChildByTag(7);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(NodeTree, AddingAChildThatAlreadyHasAParentIsReportedAndIgnored) {
    LogCapture quiet;
    Node* child = Node::create();
    scene->addChild(child);
    Node* other = Node::create();
    scene->addChild(other);
    // The refused call leaves the tree as it was, so the child keeps its first parent.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), scene);
    EXPECT_TRUE(AssertHook::reported("already has a parent"));
    // Accepting this would make the scene a descendant of itself, and a walk down the tree would
    // never end.
    child->addChild(scene);
    EXPECT_TRUE(AssertHook::reported("ancestor"));
}
