/*
 * Sends touches through the Director's dispatcher to a running scene that holds a ScrollView with
 * one Button in it, then checks the content offset, the button's events and the drag state. The
 * fixture builds that tree anew for each test and records the button's events in order. Touches do
 * not go straight to the view, so how the view and the button share a touch is tested as well.
 */
#include <vector>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Button.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"
#include "support/TestFiles.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

using Events = std::vector<Button::TouchEventType>;

class Scrolling : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The button names this image, so the file and the data root are in place before
        // Button::create runs.
        testing_support::writePngHeader(tempDir(), "level.png", 80, 80);
        FileUtils::getInstance().setDataRoot(tempDir());
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        view = ScrollView::create(Size(640, 1000));
        // 3000 of content in a view 1000 high leaves 2000 to scroll, so the y offset runs from
        // -2000 to 0.
        view->setInnerContainerSize(Size(640, 3000));  // the content's bottom in view
        scene->addChild(view);
        button = Button::create("level.png");
        button->setPosition(320, 500);
        button->addTouchEventListener([this](Ref*, Button::TouchEventType type) { events.push_back(type); });
        view->addChild(button);
    }
    // Uses id 0 throughout, so successive calls describe one finger.
    void touch(TouchPhase phase, Vec2 at) {
        Director::getInstance().getEventDispatcher().dispatchTouches(phase, {{0, at}});
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Button* button = nullptr;
    Events events;
};

}  // namespace

TEST_F(Scrolling, TheOffsetStaysWithinTheContent) {
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    struct Case {
        float asked, expected;
    };
    for (const Case c : {Case{100, 0}, Case{-500, -500}, Case{-2500, -2000}}) {
        view->setContentOffset(Vec2(0, c.asked));
        EXPECT_EQ(view->getContentOffset().y, c.expected);
    }
    // The offset is still -2000 here, so the resize itself has to bring it back into range. 1000 -
    // 400 would give a lower bound of 600; it stays at 0 instead.
    view->setInnerContainerSize(Size(640, 400));  // shorter than the view: no scrolling
    EXPECT_EQ(view->getContentOffset().y, 0);
    view->setContentOffset(Vec2(-80, -100));  // sideways offsets are the caller's
    EXPECT_EQ(view->getContentOffset(), Vec2(-80, 0));
    EXPECT_EQ(view->minOffsetY(), 0);
}

TEST_F(Scrolling, ADragPastTheThresholdCancelsTheButtonPressAndScrolls) {
    touch(TouchPhase::Began, Vec2(320, 500));
    touch(TouchPhase::Moved, Vec2(320, 495));  // within the threshold: still a press
    EXPECT_TRUE(button->isHighlighted());
    touch(TouchPhase::Moved, Vec2(320, 470));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(view->isDragging());
    // The offset follows the whole distance from the touch's start, 400 - 500 = -100, including
    // the part within the threshold.
    touch(TouchPhase::Moved, Vec2(320, 400));
    EXPECT_EQ(view->getContentOffset().y, -100);
    touch(TouchPhase::Ended, Vec2(320, 400));
    // MOVED comes from the first move of 5. CANCELED takes the place of ENDED, so a scroll does
    // not count as a press.
    EXPECT_EQ(events, (Events{Button::TouchEventType::BEGAN, Button::TouchEventType::MOVED,
                              Button::TouchEventType::CANCELED}));
    EXPECT_FALSE(view->isDragging());
    // A short tap still presses.
    events.clear();
    // The content has moved by -100, so the button's centre is now at y 400.
    Director::getInstance().getEventDispatcher().tap(Vec2(320, 400));
    EXPECT_EQ(events, (Events{Button::TouchEventType::BEGAN, Button::TouchEventType::ENDED}));
}

TEST_F(Scrolling, ADragOnEmptyContentScrollsToo) {
    touch(TouchPhase::Began, Vec2(100, 100));
    touch(TouchPhase::Moved, Vec2(100, 50));
    touch(TouchPhase::Ended, Vec2(100, 50));
    EXPECT_EQ(view->getContentOffset().y, -50);
    EXPECT_TRUE(events.empty());
}

TEST_F(Scrolling, AButtonScrolledOutOfTheViewCannotBeTouchedAndIsClipped) {
    view->setPosition(0, 100);              // the view spans y 100..1100 on screen
    view->setContentOffset(Vec2(0, -450));  // the button's centre at 100 + 500 - 450 = 150
    int outside = 0;
    auto* below = EventListenerTouchAllAtOnce::create();
    below->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++outside; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(below, scene);
    Director::getInstance().getEventDispatcher().tap(Vec2(320, 90));  // on the button, below the view
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(outside, 1);
    Director::getInstance().getEventDispatcher().tap(Vec2(320, 150));
    EXPECT_EQ(events.size(), 2u);

    testing_support::RecordingTarget target;
    scene->visit(target, AffineTransform::identity(), 255);
    // Pushing and popping the clip make two entries, so a third shows that something was drawn
    // between them.
    ASSERT_GE(target.draws.size(), 3u);
    EXPECT_EQ(target.draws.front().what, "pushClip");
    EXPECT_TRUE(target.draws.front().clip.equals(Rect(0, 100, 640, 1000)));
    EXPECT_EQ(target.draws.back().what, "popClip");
}

TEST_F(Scrolling, ASecondFingerTakesTheScrollAndTheFirstNoLongerMovesIt) {
    // Starts mid-range so that neither end can stop a move and hide a wrong offset.
    view->setContentOffset(Vec2(0, -1000));
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    dispatcher.dispatchTouches(TouchPhase::Began, {{1, Vec2(100, 600)}});
    dispatcher.dispatchTouches(TouchPhase::Began, {{2, Vec2(500, 200)}});
    // A small move of the first finger is no drag, wherever the second one started.
    dispatcher.dispatchTouches(TouchPhase::Moved, {{1, Vec2(100, 605)}});
    // Measured from the second finger's start at y 200, this point would look like a move of 405
    // and scroll the view.
    EXPECT_EQ(view->getContentOffset().y, -1000);
    dispatcher.dispatchTouches(TouchPhase::Moved, {{2, Vec2(500, 180)}});
    EXPECT_EQ(view->getContentOffset().y, -1020);
    // Lifting the first finger leaves the second one's drag going.
    dispatcher.dispatchTouches(TouchPhase::Ended, {{1, Vec2(100, 605)}});
    // 150 - 200 = -50 from the second finger's start, on top of -1000, gives -1050.
    dispatcher.dispatchTouches(TouchPhase::Moved, {{2, Vec2(500, 150)}});
    EXPECT_EQ(view->getContentOffset().y, -1050);
    dispatcher.dispatchTouches(TouchPhase::Ended, {{2, Vec2(500, 150)}});
    EXPECT_FALSE(view->isDragging());
}
