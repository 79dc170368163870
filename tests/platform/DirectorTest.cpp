/*
 * Checks the order of work within one director step, along with scene replacement, view scaling,
 * pausing and reset. Most tests hand the director scenes that write their life-cycle events to a
 * journal, advance it by whole frames and compare the journal with the expected sequence. Scene
 * changes are only requested between steps and carried out during the next one. The autorelease
 * pool is drained at the end of a step, which is why destruction entries appear where they do.
 */
#include <string>
#include <vector>

#include "platform/action/ActionManager.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

using Journal = std::vector<std::string>;

// Each hook writes its entry before calling the base class, so an entry marks the start of that
// phase. The destructor writes too, so the journal must outlive the scene.
class JournalScene final : public Scene {
public:
    static JournalScene* create(const std::string& name, Journal* journal) {
        auto* scene = new JournalScene(name, journal);
        scene->init();
        // The creation reference goes to the pool, so a scene that nobody retains disappears at
        // the end of the next step.
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        m_journal->push_back("enter " + m_name);
        Scene::onEnter();
    }
    void onExit() override {
        m_journal->push_back("exit " + m_name);
        Scene::onExit();
    }
    void cleanup() override {
        m_journal->push_back("cleanup " + m_name);
        Scene::cleanup();
    }
    ~JournalScene() override { m_journal->push_back("gone " + m_name); }

private:
    JournalScene(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}
    std::string m_name;
    Journal* m_journal;
};

class DirectorRun : public PlatformTest {
protected:
    Director& director() { return Director::getInstance(); }
    Journal journal;
};

}  // namespace

TEST_F(DirectorRun, ReplacementWaitsForTheNextStepThenTheOldSceneGoesBeforeTheNewEnters) {
    director().runWithScene(JournalScene::create("one", &journal));
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"enter one"}));
    journal.clear();
    JournalScene* two = JournalScene::create("two", &journal);
    director().replaceScene(two);
    // Asking for a replacement touches neither scene; the new one is merely recorded as next until
    // the step below.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director().getNextScene(), two);
    stepFrames(1);
    // The old scene is destroyed before the new one enters, so the two are never active together.
    EXPECT_EQ(journal, (Journal{"exit one", "cleanup one", "gone one", "enter two"}));
    EXPECT_EQ(director().getRunningScene(), two);
    EXPECT_EQ(director().getNextScene(), nullptr);
}

TEST_F(DirectorRun, TheLastReplacementAskedForInAFrameWins) {
    director().runWithScene(JournalScene::create("one", &journal));
    stepFrames(1);
    director().replaceScene(JournalScene::create("two", &journal));
    director().replaceScene(JournalScene::create("three", &journal));
    stepFrames(1);
    // "two" never enters; it goes when the frame's pool lets go of it.
    EXPECT_EQ(journal,
              (Journal{"enter one", "exit one", "cleanup one", "gone one", "enter three", "gone two"}));
}

TEST_F(DirectorRun, FixedWidthKeepsSixHundredFortyPointsAcrossAndFollowsTheAspect) {
    struct Case {
        Size frame;
        Size win;
        float scale;
    };
    // The scale is frame width / 640, and the height in points is frame height / scale. For 720 by
    // 1280 that is 1.125 and about 1137.8; for 320 by 480 it is 0.5 and 960.
    const Case cases[] = {
        {{640, 1136}, {640, 1136}, 1},
        {{720, 1280}, {640, 640.0f * 1280 / 720}, 720.0f / 640},
        {{1080, 1920}, {640, 640.0f * 1920 / 1080}, 1080.0f / 640},
        {{320, 480}, {640, 960}, 0.5f},
    };
    for (const Case& c : cases) {
        director().getView()->setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(director().getWinSize().width, c.win.width);
        EXPECT_FLOAT_EQ(director().getWinSize().height, c.win.height);
        EXPECT_FLOAT_EQ(director().getContentScale(), c.scale);
        EXPECT_EQ(director().getVisibleSize(), director().getWinSize());
    }
    // The scale is now 2, and frame pixels count down from the top while points count up from the
    // bottom. Pixel (640, 1136) becomes x 320 and y 1136 - 568 = 568.
    director().getView()->setFrameSize(Size(1280, 2272));
    const Vec2 topLeft = director().convertFramePixelsToPoints(Vec2(0, 0));
    const Vec2 middle = director().convertFramePixelsToPoints(Vec2(640, 1136));
    EXPECT_EQ(topLeft, Vec2(0, 1136));
    EXPECT_EQ(middle, Vec2(320, 568));
}

TEST_F(DirectorRun, APausedDirectorStepsNothing) {
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    director().pause();
    // Neither the action nor the frame count may advance during these 30 frames.
    stepFrames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(director().getTotalFrames(), 0u);
    director().resume();
    stepFrames(30);
    // Thirty frames of 1/60 second cover half of the one-second move, so 30 of 60 points. An
    // elapsed time of 0.5 shows that the paused frames were not added.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(director().getElapsedTime(), 0.5, 1e-5);
}

TEST_F(DirectorRun, TheAutoreleasePoolDrainsAtTheEndOfEveryStep) {
    Node* loose = Node::create();
    RefPtr<Node> watch(loose);
    // One reference belongs to the pool and one to the watching pointer. The step takes the pool's
    // away, and the pointer keeps the node alive for the second count.
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    stepFrames(1);
    EXPECT_EQ(loose->getReferenceCount(), 1u);
}

TEST_F(DirectorRun, ResetTearsDownScenesActionsSchedulesAndListeners) {
    director().runWithScene(JournalScene::create("one", &journal));
    Scene* scene = director().getRunningScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(1, 0))));
    node->schedule([](float) {}, 0, "tick");
    int free = 0, freeCalls = 0;
    // The address of this int merely serves as the key of a schedule that belongs to no node, so
    // tearing down the scene alone would not remove it.
    director().getScheduler().scheduleUpdate(&free, 0, false, [&](float) { ++freeCalls; });
    auto* listener = EventListenerKeyboard::create();
    director().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    stepFrames(1);
    journal.clear();
    Director::reset();
    EXPECT_EQ(journal, (Journal{"exit one", "cleanup one", "gone one"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director().getEventDispatcher().listenerCount(), 0u);
    stepFrames(2);
    // The single call came from the step before the reset; the two steps after it must add none.
    EXPECT_EQ(freeCalls, 1);
}

TEST_F(DirectorRun, AStepRunsQueuedPostsThenTheSceneChangeThenActionsUpdatesAndDrawing) {
    class Drawn final : public Node {
    public:
        explicit Drawn(Journal* j) : m_journal(j) {}
        void draw(RenderTarget&, const AffineTransform&, uint8_t) override { m_journal->push_back("draw"); }
        ~Drawn() override { m_journal->push_back("gone"); }

    private:
        Journal* m_journal;
    };
    director().runWithScene(JournalScene::create("one", &journal));
    stepFrames(1);
    JournalScene* two = JournalScene::create("two", &journal);
    auto* node = new Drawn(&journal);
    node->autorelease();
    two->addChild(node);
    node->runAction(CallFunc::create([this] { journal.push_back("action"); }));
    director().getScheduler().scheduleUpdate(node, 0, false, [this](float) { journal.push_back("update"); });
    // Scene one has no children and scene two has one, so the child count tells which scene was
    // running when the post arrived.
    NotificationCenter::getInstance().addObserver(this, "queued", [this](Ref*) {
        journal.push_back(director().getRunningScene()->getChildrenCount() ? "post in two" : "post in one");
    });
    NotificationCenter::getInstance().postFromAnyThread("queued");
    director().replaceScene(two);
    testing_support::RecordingTarget target;
    director().setRenderTarget(&target);
    // Clearing here, after the post was queued, means that its entry can only come from delivery
    // inside the step.
    journal.clear();
    stepFrames(1);
    // The target is a local object, so the director must let go of it before it goes out of scope.
    director().setRenderTarget(nullptr);
    // The update callback is keyed by the node, which the next step destroys, so it is removed by
    // hand first.
    director().getScheduler().unscheduleAllForTarget(node);
    NotificationCenter::getInstance().removeAllObservers(this);
    EXPECT_EQ(journal, (Journal{"post in one", "exit one", "cleanup one", "gone one", "enter two", "action",
                                "update", "draw"}));
    // A node removed by its own action is gone by the end of that frame.
    journal.clear();
    node->runAction(CallFuncN::create([](Node* n) { n->removeFromParent(); }));
    stepFrames(1);
    // The removal happens inside the node's own action, yet its destructor must have run by the
    // time the step returns, and as the last entry.
    EXPECT_EQ(journal.back(), "gone");
}
