/*
 * Tests the shared notification centre: which observers a post reaches, in what order, and what
 * happens when registrations, a node's lifetime or an awake flag change while a post is being
 * delivered. Handlers note their runs in captured variables, and each test compares the notes with
 * the expected sequence. Addresses serve as observer targets, so one handler can remove another by
 * naming its target.
 */
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

class Notifications : public PlatformTest {
protected:
    NotificationCenter& centre() { return NotificationCenter::getInstance(); }
    std::vector<std::string> calls;
    // Only the addresses of these are used, as four distinct targets; their values are never read.
    int a = 0, b = 0, c = 0, d = 0;
};

}  // namespace

// The first post gives a, c: b is removed before its turn, and d, added during the post, has to
// wait. The second gives c, d, since a removed itself.
TEST_F(Notifications, AHandlerMayRemoveItselfAndOthersAndAddObserversDuringAPost) {
    centre().addObserver(&a, "close", [&](Ref*) {
        calls.push_back("a");
        // The handler goes on using its captures after this removal, so the running callable has
        // to stay alive until it returns.
        centre().removeObserver(&a, "close");
        centre().removeAllObservers(&b);
        centre().addObserver(&d, "close", [&](Ref*) { calls.push_back("d"); });
    });
    centre().addObserver(&b, "close", [&](Ref*) { calls.push_back("b"); });
    centre().addObserver(&c, "close", [&](Ref*) { calls.push_back("c"); });
    centre().postNotification("close");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    centre().postNotification("close");
    EXPECT_EQ(calls, (std::vector<std::string>{"c", "d"}));
}

TEST_F(Notifications, ObserversAreKeptByTargetAndNameAndASenderFilters) {
    RefPtr<Integer> mine(Integer::create(1));
    RefPtr<Integer> other(Integer::create(2));
    std::vector<int> seen;
    centre().addObserver(
        &a, "n", [&](Ref* o) { seen.push_back(static_cast<Integer*>(o)->getValue()); }, mine.get());
    centre().addObserver(
        &a, "n", [&](Ref*) { seen.push_back(-1); }, mine.get());  // the same again: ignored
    centre().addObserver(&a, "m", [&](Ref*) { seen.push_back(100); });
    // The sender is not the one asked for, so nothing is recorded; only the next post adds its 1.
    centre().postNotification("n", other.get());
    centre().postNotification("n", mine.get());
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(centre().observerCount("n"), 1);
    // Two, not three: one under "n", as the duplicate was never stored, and one under "m".
    EXPECT_EQ(centre().removeAllObservers(&a), 2);
    EXPECT_FALSE(centre().hasObserver(&a, "m"));
}

TEST_F(Notifications, ANodeRemovedFromInsideItsOwnObserverIsNotCalledAgain) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    Director::getInstance().step(0);  // the scene is now its only owner
    int calls = 0;
    centre().addObserver(node, "Notice_Test_Close", [&, node](Ref*) {
        ++calls;
        node->removeFromParent();  // frees the node
    });
    centre().addObserver(node, "Notice_Test_Close_Again", [&](Ref*) { ++calls; });
    centre().addObserver(&a, "Notice_Test_Close", [&](Ref*) { ++calls; });
    centre().postNotification("Notice_Test_Close");
    centre().postNotification("Notice_Test_Close_Again");
    // The first post counts the node's handler and then a's; the second finds nobody, because the
    // freed node's registrations went with it.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(centre().observerCount("Notice_Test_Close"), 1);
}

TEST_F(Notifications, APostFromAnotherThreadIsDeliveredOnTheNextStep) {
    std::vector<int> codes;
    centre().addObserver(&a, "FromHost",
                         [&](Ref* o) { codes.push_back(o ? static_cast<Integer*>(o)->getValue() : -1); });
    std::thread host([this] {
        centre().postFromAnyThread("FromHost", [] { return Integer::create(302); });
        centre().postFromAnyThread("FromHost");
    });
    // Joining first makes the empty check below certain: both posts have been made, yet neither is
    // delivered before a step.
    host.join();
    EXPECT_TRUE(codes.empty());
    stepFrames(1);
    EXPECT_EQ(codes, (std::vector<int>{302, -1}));
    stepFrames(1);
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(Notifications, DroppingAHandlerThatOwnsAnObservingNodeIsSafe) {
    {
        RefPtr<Node> owned(Node::create());
        centre().addObserver(owned.get(), "other", [](Ref*) {});
        centre().addObserver(&a, "close", [owned](Ref*) {});
    }
    Director::getInstance().step(0);  // the handler is the node's only owner
    // Dropping this handler releases the last reference to the node, whose own "other"
    // registration must then go while the centre is still busy removing.
    centre().removeAllObservers(&a);
    EXPECT_EQ(centre().observerCount("other"), 0);
    EXPECT_EQ(centre().observerCount("close"), 0);
}

TEST_F(Notifications, AnObserverAsleepIsPassedByButStaysRegistered) {
    bool awake = false;
    centre().addObserver(
        &a, "end", [&](Ref*) { calls.push_back("a"); }, nullptr, &awake);
    centre().addObserver(&b, "end", [&](Ref*) {
        calls.push_back("b");
        awake = true;  // read at each observer's turn: the later one hears this very post
    });
    centre().addObserver(
        &c, "end", [&](Ref*) { calls.push_back("c"); }, nullptr, &awake);
    centre().postNotification("end");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(centre().hasObserver(&a, "end"));
    EXPECT_EQ(centre().observerCount("end"), 3);

    calls.clear();
    centre().postNotification("end");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    // The centre holds the address of the local flag, so the observers must go before it leaves
    // scope.
    centre().removeAllObservers(&a);
    centre().removeAllObservers(&b);
    centre().removeAllObservers(&c);
}
