/*
 * Checks which listeners the event dispatcher calls, in what order, and for which phases of a
 * touch or key. A test hangs nodes under the running scene, attaches listeners to them, dispatches
 * events and compares what the callbacks recorded with the expected sequence. One-by-one listeners
 * may claim a touch at Began, and swallowing ones then hide it from whatever comes later;
 * all-at-once listeners get the touches that are left. The scene tree decides the order, so the
 * tests also reorder, hide, detach and remove nodes, some of them from inside a callback.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"
#include "support/TestFiles.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

using Journal = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so the journal starts empty. A test that
// checks several dispatches separately clears it in between.
class EventDispatch : public PlatformTest {
protected:
    // The base fixture is set up first, then a scene is made the running one, because listeners
    // tied to a node are served only while that node is on the scene.
    void SetUp() override {
        PlatformTest::SetUp();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }

    // A one-by-one listener on `node` that records its phases and claims every touch.
    EventListenerTouchOneByOne* recordOneByOne(Node* node, const std::string& name, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name is captured by value, since the reference parameter is gone by the time a touch
        // arrives. Returning true is the claim; without it the moved and ended callbacks below
        // would not run for this touch.
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            journal.push_back(name + " began");
            return true;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    // Writes one entry per touch, with its id, so a test can tell which touches of a shared event
    // got through and in what order. Moves are not recorded.
    void recordAllAtOnce(Node* node, const std::string& name) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this, name](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) journal.push_back(name + " began " + std::to_string(t->getId()));
        };
        listener->onTouchesEnded = [this, name](const std::vector<Touch*>& touches, Event*) {
            for (Touch* t : touches) journal.push_back(name + " ended " + std::to_string(t->getId()));
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }
    // The node is held by its parent once added. A test that detaches a node and goes on using it
    // needs its own RefPtr.
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    Scene* scene = nullptr;
    Journal journal;
};

}  // namespace

// The offers run opposite to the drawing order. A child with negative z is drawn before its parent
// and the others after it, so drawing goes leftBack, left, leftFront, right, rightChild. The
// listeners are added in a different order, so the result cannot come from registration, and none
// swallows, so each one is reached.
TEST_F(EventDispatch, OneByOneListenersAreOfferedTouchesFrontMostFirstAcrossTheTree) {
    Node* left = addNode(scene, 0);
    Node* right = addNode(scene, 0);  // drawn after left and its children
    Node* leftBack = addNode(left, -1);
    Node* leftFront = addNode(left, 3);
    Node* rightChild = addNode(right, 0);
    recordOneByOne(leftBack, "leftBack", false);
    recordOneByOne(rightChild, "rightChild", false);
    recordOneByOne(left, "left", false);
    recordOneByOne(leftFront, "leftFront", false);
    recordOneByOne(right, "right", false);
    dispatcher().dispatchTouches(TouchPhase::Began, {{0, Vec2(5, 5)}});
    EXPECT_EQ(journal, (Journal{"rightChild began", "right began", "leftFront began", "left began",
                                "leftBack began"}));
    // Reordering the tree reorders the offers.
    journal.clear();
    // With z -1 the right branch is drawn before the left one, which puts its nodes at the end of
    // the offers: rightChild, then right as the very last.
    right->setLocalZOrder(-1);
    // Touch 0 was claimed and never ended, so beginning it again would first add "ended" entries
    // to the journal. A new id avoids that.
    dispatcher().dispatchTouches(TouchPhase::Began, {{1, Vec2(5, 5)}});
    EXPECT_EQ(journal.front(), "leftFront began");
    EXPECT_EQ(journal.back(), "right began");
}

// The popup has the higher z and is asked first. Its swallowing claim must silence both kinds of
// listener on the board, for the end of the tap as well as its beginning.
TEST_F(EventDispatch, ASwallowingClaimHidesTheTouchFromLowerAndAllAtOnceListeners) {
    Node* board = addNode(scene, 0);
    Node* popup = addNode(scene, 1);
    recordAllAtOnce(board, "board");
    recordOneByOne(board, "boardButton", true);
    recordOneByOne(popup, "popup", true);
    dispatcher().tap(Vec2(100, 100));
    EXPECT_EQ(journal, (Journal{"popup began", "popup ended"}));
}

// Three touches arrive in one event and only touch 2, at x = 10, is claimed. The board must still
// get 1 and 3, in their original order, so swallowing works per touch and not per event.
TEST_F(EventDispatch, AllAtOnceListenersGetOnlyTheUnclaimedTouchesOfAnEventInOrder) {
    Node* board = addNode(scene, 0);
    Node* button = addNode(scene, 1);
    recordAllAtOnce(board, "board");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch* t, Event*) {
        return t->getLocation().x < 50;
    };  // claims the left side
    dispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    dispatcher().dispatchTouches(TouchPhase::Began,
                                 {{1, Vec2(300, 10)}, {2, Vec2(10, 10)}, {3, Vec2(200, 10)}});
    EXPECT_EQ(journal, (Journal{"board began 1", "board began 3"}));
}

// The claim is settled at Began and not looked at again. Touch 4 begins at x = 10, is claimed and
// stays claimed when it moves to x = 500; touch 5 begins at x = 400, is refused, and moving to x =
// 20 does not win it the listener.
TEST_F(EventDispatch, AClaimedTouchGetsItsLaterPhasesWhereverItMoves) {
    Node* node = addNode(scene, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 50; };
    std::vector<Vec2> moves;
    listener->onTouchMoved = [&](Touch* t, Event*) { moves.push_back(t->getLocation()); };
    int ended = 0;
    listener->onTouchEnded = [&](Touch* t, Event*) {
        ++ended;
        // The start location stays where the touch began, although the touch has moved to (500,
        // 600) by now.
        EXPECT_EQ(t->getStartLocation(), Vec2(10, 10));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher().dispatchTouches(TouchPhase::Began, {{4, Vec2(10, 10)}, {5, Vec2(400, 10)}});
    dispatcher().dispatchTouches(TouchPhase::Moved, {{4, Vec2(500, 600)}, {5, Vec2(20, 20)}});
    dispatcher().dispatchTouches(TouchPhase::Ended, {{4, Vec2(500, 600)}, {5, Vec2(20, 20)}});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], Vec2(500, 600));
    EXPECT_EQ(ended, 1);
}

TEST_F(EventDispatch, AFullScreenTransparentButtonIsModal) {
    // The dialogs' backdrop: an invisible-picture button, scale 20, z -15, over the board.
    const std::string kong = testing_support::writePngHeader(tempDir(), "kong.png", 64, 64);
    Layer* board = Layer::create();
    scene->addChild(board);
    recordAllAtOnce(board, "board");
    Layer* dialog = Layer::create();
    scene->addChild(dialog, 1000000);
    Button* backdrop = Button::create(kong, kong, kong);
    // The 64 pixel picture at scale 20 spans 64 × 20 = 1280 on each side of a square centred in
    // the window, which is how one small button covers the points tapped below.
    const Size win = Director::getInstance().getWinSize();
    backdrop->setPosition(win.width / 2, win.height / 2);
    backdrop->setScale(20);
    // The z of -15 orders the backdrop among the dialog's own children. It still lies over the
    // board, because the dialog as a whole is at 1000000.
    dialog->addChild(backdrop, -15);
    std::vector<Button::TouchEventType> events;
    backdrop->addTouchEventListener([&](Ref*, Button::TouchEventType type) { events.push_back(type); });

    for (const Vec2 corner : {Vec2(1, 1), Vec2(639, win.height - 1), Vec2(320, 10)}) dispatcher().tap(corner);
    EXPECT_TRUE(journal.empty());
    // Three taps with two button events each, a begin and an end, make six.
    EXPECT_EQ(events.size(), 6u);
    // Once the dialog closes, the board gets its touches again.
    dialog->removeFromParent();
    dispatcher().tap(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"board began 0", "board ended 0"}));
}

TEST_F(EventDispatch, ListenersFollowTheirNodeOffTheSceneAndAway) {
    Node* node = addNode(scene, 0);
    recordOneByOne(node, "node", true);
    // Removing the node drops the parent's hold on it, so this reference keeps it alive while it
    // is off the scene.
    RefPtr<Node> keep(node);
    // Without cleanup the listener stays registered but gets nothing while its node is off the
    // scene. Adding the node back is enough to make it work again.
    node->removeFromParentAndCleanup(false);
    dispatcher().tap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    scene->addChild(node);
    dispatcher().tap(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"node began", "node ended"}));
    node->removeFromParent();  // cleanup removes the listener for good
    scene->addChild(node);
    journal.clear();
    dispatcher().tap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
    // An empty journal alone would also fit a listener that is merely paused. The count shows that
    // cleanup unregistered it.
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

// Only the parent is hidden; the child's own flag is still set. Both kinds of listener must
// therefore look at the ancestors and not just at their own node.
TEST_F(EventDispatch, InvisibleSubtreesReceiveNoTouches) {
    Node* parent = addNode(scene, 0);
    Node* child = addNode(parent, 0);
    recordOneByOne(child, "child", true);
    recordAllAtOnce(child, "childLayer");
    parent->setVisible(false);
    dispatcher().tap(Vec2(1, 1));
    EXPECT_TRUE(journal.empty());
}

// The front callback removes the next listener in line and its own node while the dispatcher is
// still walking the listeners. It returns false, so the touch stays unclaimed and nothing but the
// removal keeps the back listener from being called.
TEST_F(EventDispatch, AListenerRemovedDuringDispatchIsNotCalledAfterwards) {
    Node* front = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    EventListenerTouchOneByOne* backListener = recordOneByOne(back, "back", false);
    auto* frontListener = EventListenerTouchOneByOne::create();
    frontListener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("front began");
        dispatcher().removeEventListener(backListener);
        front->removeFromParent();  // and itself, through its node
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(frontListener, front);
    dispatcher().dispatchTouches(TouchPhase::Began, {{0, Vec2(1, 1)}});
    // The count is read after one more frame, so it is taken well outside the dispatch in which
    // the removals were made.
    Director::getInstance().step(0);
    EXPECT_EQ(journal, (Journal{"front began"}));
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

// A second Began for an id still in progress means its end was lost. The claimer gets an "ended"
// for the old touch first, so its begins and ends stay paired.
TEST_F(EventDispatch, ATouchThatBeginsTwiceIsEndedFirst) {
    Node* node = addNode(scene, 0);
    recordOneByOne(node, "node", true);
    dispatcher().dispatchTouches(TouchPhase::Began, {{7, Vec2(1, 1)}});
    dispatcher().dispatchTouches(TouchPhase::Began, {{7, Vec2(2, 2)}});
    EXPECT_EQ(journal, (Journal{"node began", "node ended", "node began"}));
}

// Within a single event the second entry for id 7 is dropped. It must neither begin the touch
// again on the button nor slip through to the board as an unclaimed touch. Across two events, the
// same id ends the earlier touch instead.
TEST_F(EventDispatch, AnIdRepeatedInOneBeganEventIsOneTouch) {
    Node* button = addNode(scene, 1);
    Node* board = addNode(scene, 0);
    recordOneByOne(button, "button", true);
    recordAllAtOnce(board, "board");
    dispatcher().dispatchTouches(TouchPhase::Began, {{7, Vec2(1, 1)}, {7, Vec2(2, 2)}});
    dispatcher().dispatchTouches(TouchPhase::Ended, {{7, Vec2(2, 2)}});
    EXPECT_EQ(journal, (Journal{"button began", "button ended"}));
}

// The press adds nothing because neither listener sets a callback for it. On release the back code
// 8 goes to the node's listener first, then to the one with fixed priority 5, which adds 1000 to
// make its entry recognisable: 8, 1008.
TEST_F(EventDispatch, KeyReleasesReachKeyboardListenersWithTheBackCode) {
    Node* node = addNode(scene, 0);
    auto* listener = EventListenerKeyboard::create();
    std::vector<int> released;
    listener->onKeyReleased = [&](int code, Event*) { released.push_back(code); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    auto* fixed = EventListenerKeyboard::create();
    fixed->onKeyReleased = [&](int code, Event*) { released.push_back(code + 1000); };
    dispatcher().addEventListenerWithFixedPriority(fixed, 5);
    dispatcher().dispatchKey(kKeyBack, true);
    dispatcher().dispatchKey(kKeyBack, false);
    EXPECT_EQ(released, (std::vector<int>{8, 1008}));
}

// The claimer vanishes inside its own began callback and still returns true. The touch counts as
// swallowed from then on, so the board must not receive its Began or a stray Ended with no
// beginning.
TEST_F(EventDispatch, ASwallowedTouchStaysHiddenFromAllAtOnceListenersAfterItsClaimerGoes) {
    struct Case {
        const char* name;
        std::function<void(Node* claimer, EventListener* listener)> takeAway;
    };
    const Case cases[] = {
        {"removed", [](Node* claimer, EventListener*) { claimer->removeFromParent(); }},
        {"hidden", [](Node* claimer, EventListener*) { claimer->setVisible(false); }},
        {"disabled", [](Node*, EventListener* listener) { listener->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Node* board = addNode(scene, 0);
        recordAllAtOnce(board, "board");
        Node* popup = addNode(scene, 1);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The popup and listener pointers are copied into the callback, while the case is captured
        // by reference; it outlives the three dispatches of this pass.
        listener->onTouchBegan = [&, popup, listener](Touch*, Event*) {
            c.takeAway(popup, listener);
            return true;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, popup);
        dispatcher().dispatchTouches(TouchPhase::Began, {{3, Vec2(10, 10)}});
        dispatcher().dispatchTouches(TouchPhase::Moved, {{3, Vec2(20, 10)}});
        dispatcher().dispatchTouches(TouchPhase::Ended, {{3, Vec2(20, 10)}});
        EXPECT_EQ(journal, Journal{});
        // Both nodes go away with their listeners, so the next case starts without a second board
        // or popup. Touch id 3 can be used again because it has ended.
        board->removeFromParent();
        popup->removeFromParent();
    }
}
