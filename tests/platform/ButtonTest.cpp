/*
 * Drives buttons through the real event dispatcher and checks which touch events they report,
 * which picture they show and whether they survive handlers that remove, replace or disable them.
 * The fixture runs a scene with one button whose listener appends to a shared event list. Tests
 * send single phases or whole taps at world points, then compare that list. Pictures are checked
 * by visiting the scene with a recording target. Tests on lifetime first step the director once,
 * so that the pool lets go and the scene graph holds the last reference.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Button.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"
#include "support/TestFiles.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

using Events = std::vector<Button::TouchEventType>;
constexpr auto BEGAN = Button::TouchEventType::BEGAN;
constexpr auto MOVED = Button::TouchEventType::MOVED;
constexpr auto ENDED = Button::TouchEventType::ENDED;
constexpr auto CANCELED = Button::TouchEventType::CANCELED;

// The pictures must exist and the data root must be set before the button is created, since the
// 100 by 40 picture size gives the box that the touch points are chosen against. Tests that
// install their own listener replace the recording one, as the button keeps a single handler.
class Buttons : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        testing_support::writePngHeader(tempDir(), "normal.png", 100, 40);
        testing_support::writePngHeader(tempDir(), "pressed.png", 100, 40);
        testing_support::writePngHeader(tempDir(), "disabled.png", 100, 40);
        FileUtils::getInstance().setDataRoot(tempDir());
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        button = Button::create("normal.png", "pressed.png", "disabled.png");
        button->setPosition(200, 300);  // box 150..250 × 280..320
        button->addTouchEventListener([this](Ref* sender, Button::TouchEventType type) {
            EXPECT_EQ(sender, button);
            events.push_back(type);
        });
        scene->addChild(button);
    }
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }
    // Every phase uses touch id 0, so successive calls describe one finger going down, moving and
    // lifting.
    void touch(TouchPhase phase, Vec2 at) { dispatcher().dispatchTouches(phase, {{0, at}}); }
    // The pictures drawn now, by texture file name.
    std::vector<std::string> drawn() {
        testing_support::RecordingTarget target;
        scene->visit(target, AffineTransform::identity(), 255);
        std::vector<std::string> names;
        // Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole name is kept.
        // The "#0,0" suffix stays part of the name.
        for (const auto& d : target.draws) names.push_back(d.picture.substr(d.picture.rfind('/') + 1));
        return names;
    }

    Scene* scene = nullptr;
    Button* button = nullptr;
    Events events;
};

}  // namespace

TEST_F(Buttons, LiftedInsideEndsAndLiftedOutsideCancels) {
    struct Case {
        const char* name;
        Vec2 down, up;
        Events expected;
    };
    // The lift point alone decides between ENDED and CANCELED, and MOVED is reported even off the
    // button. The box includes its corners, 150,280 and 250,320. A touch that starts outside is
    // not claimed, so sliding onto the button later reports nothing.
    const Case cases[] = {
        {"inside", {200, 300}, {210, 310}, {BEGAN, MOVED, ENDED}},
        {"slid off", {200, 300}, {400, 300}, {BEGAN, MOVED, CANCELED}},
        {"edge counts as inside", {150, 280}, {250, 320}, {BEGAN, MOVED, ENDED}},
        {"began outside", {100, 300}, {200, 300}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        touch(TouchPhase::Began, c.down);
        touch(TouchPhase::Moved, c.up);
        touch(TouchPhase::Ended, c.up);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(Buttons, ShowsThePressedPictureWhilePressedAndTheDisabledOneWhenDisabled) {
    EXPECT_EQ(drawn(), (std::vector<std::string>{"normal.png#0,0"}));
    touch(TouchPhase::Began, Vec2(200, 300));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(drawn(), (std::vector<std::string>{"pressed.png#0,0"}));
    // Sliding off restores the normal picture although the finger is still down and the press has
    // not ended yet.
    touch(TouchPhase::Moved, Vec2(400, 300));
    EXPECT_EQ(drawn(), (std::vector<std::string>{"normal.png#0,0"}));
    touch(TouchPhase::Ended, Vec2(400, 300));
    button->setEnabled(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"disabled.png#0,0"}));
}

TEST_F(Buttons, ClaimsNothingWhenDisabledHiddenUntouchableOrCollapsed) {
    struct Case {
        const char* name;
        std::function<void(Button*, Node*)> apply;
    };
    const Case cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"touch disabled", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"invisible", [](Button* b, Node*) { b->setVisible(false); }},
        {"ancestor invisible", [](Button*, Node* holder) { holder->setVisible(false); }},
        {"scaled to nothing", [](Button* b, Node*) { b->setScale(0); }},
    };
    // The fixture's button covers the same point and would otherwise claim the taps meant for the
    // candidate.
    button->removeFromParent();
    // A layer-wide listener below shows where the touch went.
    int fellThrough = 0;
    auto* below = EventListenerTouchAllAtOnce::create();
    below->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++fellThrough; };
    dispatcher().addEventListenerWithSceneGraphPriority(below, scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = Node::create();
        scene->addChild(holder);
        Button* candidate = Button::create("normal.png");
        candidate->setPosition(200, 300);
        Events seen;
        candidate->addTouchEventListener([&](Ref*, Button::TouchEventType type) { seen.push_back(type); });
        holder->addChild(candidate);
        dispatcher().tap(Vec2(200, 300));
        // A control tap must give BEGAN and ENDED before the change is applied. Only then does the
        // later silence prove that the change itself switched the button off.
        ASSERT_EQ(seen.size(), 2u) << "a working button first";
        fellThrough = 0;
        seen.clear();
        c.apply(candidate, holder);
        dispatcher().tap(Vec2(200, 300));
        EXPECT_TRUE(seen.empty());
        // The refused touch has to reach the layer's listener exactly once; a button that ignored
        // it but still swallowed it would leave this at 0.
        EXPECT_EQ(fellThrough, 1);
        // The candidate's listener refers to this iteration's list, so it must leave the scene
        // before the list dies. It would also cover the next case's button.
        holder->removeFromParent();
    }
}

TEST_F(Buttons, AHandlerThatRemovesTheButtonIsSafe) {
    button->addTouchEventListener([this](Ref*, Button::TouchEventType type) {
        events.push_back(type);
        if (type == BEGAN) button->removeFromParent();
    });
    // Draining the pool makes the scene's reference the last one, so the removal in the handler
    // really destroys the button during its own callback. With a pooled reference left, the test
    // would prove nothing.
    Director::getInstance().step(0);  // the scene is the only owner
    touch(TouchPhase::Began, Vec2(200, 300));
    touch(TouchPhase::Ended, Vec2(200, 300));
    // The lift arrives after the button is gone and must not be delivered to it.
    EXPECT_EQ(events, (Events{BEGAN}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Buttons, TheFrontMostOfTwoOverlappingButtonsTakesTheTouch) {
    Button* front = Button::create("normal.png");
    // Its box spans 170..270 and the fixture's 150..250, so the tap at 200 lies in both. Order 1
    // puts this one in front, and the one behind must not hear of the touch.
    front->setPosition(220, 300);
    Events frontEvents;
    front->addTouchEventListener([&](Ref*, Button::TouchEventType type) { frontEvents.push_back(type); });
    scene->addChild(front, 1);
    dispatcher().tap(Vec2(200, 300));
    EXPECT_EQ(frontEvents, (Events{BEGAN, ENDED}));
    EXPECT_TRUE(events.empty());
}

TEST_F(Buttons, HitTestsFollowRotationScaleAndMirroring) {
    struct Case {
        const char* name;
        float rotation, skewY, scale;
        Vec2 point;
        bool inside;
    };
    // The unturned box is 150..250 × 280..320 around (200, 300).
    const Case cases[] = {
        {"plain, inside", 0, 0, 1, {245, 318}, true},
        {"plain, outside", 0, 0, 1, {200, 330}, false},
        {"turned 90, now tall", 90, 90, 1, {200, 345}, true},
        {"turned 90, now narrow", 90, 90, 1, {230, 300}, false},
        {"mirrored, same box", 0, 180, 1, {155, 285}, true},
        {"mirrored, outside", 0, 180, 1, {260, 300}, false},
        {"doubled", 0, 0, 2, {295, 335}, true},
        {"halved", 0, 0, 0.5f, {240, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three settings are written for each case, so nothing carries over from the one
        // before.
        button->setRotationSkewX(c.rotation);
        button->setRotationSkewY(c.skewY);
        button->setScale(c.scale);
        EXPECT_EQ(button->hitTest(c.point), c.inside);
        events.clear();
        // The direct hit test and the dispatcher must agree: a tap produces events exactly when
        // the point counts as inside.
        dispatcher().tap(c.point);
        EXPECT_EQ(events.empty(), !c.inside);
    }
}

TEST_F(Buttons, AHandlerThatReplacesItselfFinishesWithItsOwnState) {
    // The handler's captured state must outlive its own replacement.
    const std::string label(64, 'x');
    std::string seenAfterReplacing;
    button->addTouchEventListener([this, label, &seenAfterReplacing](Ref*, Button::TouchEventType type) {
        if (type != ENDED) return;
        button->addTouchEventListener([this](Ref*, Button::TouchEventType t) { events.push_back(t); });
        // Reads the capture after the replacement, which is the moment at which the running
        // handler's state could already have been destroyed.
        seenAfterReplacing = label;
    });
    dispatcher().tap(Vec2(200, 300));
    dispatcher().tap(Vec2(200, 300));
    EXPECT_EQ(seenAfterReplacing, label);
    // These come from the second tap alone. The first tap's BEGAN was ignored, and its ENDED only
    // installed the new handler.
    EXPECT_EQ(events, (Events{BEGAN, ENDED}));
}

TEST_F(Buttons, AHandlerThatClosesTheDialogHoldingItIsSafe) {
    auto* dialog = Node::create();
    scene->addChild(dialog);
    auto* close = Button::create("normal.png");
    close->setPosition(400, 600);
    dialog->addChild(close);
    close->addTouchEventListener([&](Ref*, Button::TouchEventType type) {
        events.push_back(type);
        if (type == ENDED) dialog->removeFromParent();
    });
    // The drain leaves the scene as the dialog's last owner, so removing the dialog destroys the
    // pressed button along with it.
    Director::getInstance().step(0);  // the scene is the dialog's only owner
    dispatcher().tap(Vec2(400, 600));
    dispatcher().tap(Vec2(400, 600));
    EXPECT_EQ(events, (Events{BEGAN, ENDED}));
    // The one child left is the fixture's button; the second tap found nothing at the dialog's
    // place.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(Buttons, AButtonHiddenWhilePressedCancelsThePressAndIsDrawnUnpressedWhenShownAgain) {
    struct Case {
        const char* name;
        TouchPhase lift;
    };
    const Case cases[] = {{"moved then lifted", TouchPhase::Moved}, {"lifted", TouchPhase::Ended}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        touch(TouchPhase::Began, Vec2(200, 300));
        scene->setVisible(false);
        touch(c.lift, Vec2(200, 300));
        // When the case's phase was a move, the finger is still down and must be lifted before the
        // next case begins.
        if (c.lift != TouchPhase::Ended) touch(TouchPhase::Ended, Vec2(200, 300));
        scene->setVisible(true);
        // Neither MOVED nor ENDED may appear: a hidden button's press finishes as one cancel, even
        // though the point is still within its box.
        EXPECT_EQ(events, (Events{BEGAN, CANCELED}));
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(drawn(), (std::vector<std::string>{"normal.png#0,0"}));
    }
}

// Each case presses, disables the button and lifts. Disabling from outside the handler must
// deliver CANCELED, while disabling from within it must end the press silently, since a cancel
// sent then would re-enter the handler.
TEST_F(Buttons, DisablingAPressedButtonCancelsItsPressButNeverFromInsideItsOwnHandler) {
    struct Case {
        const char* name;
        bool fromOwnHandler;
        std::function<void(Button*)> disable;
    };
    const Case cases[] = {
        {"touch disabled by its handler", true, [](Button* b) { b->setTouchEnabled(false); }},
        {"disabled by its handler", true, [](Button* b) { b->setEnabled(false); }},
        {"touch disabled by the game", false, [](Button* b) { b->setTouchEnabled(false); }},
        {"disabled by the game", false, [](Button* b) { b->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case switched off one of these two flags, so both are restored before the
        // next press.
        button->setEnabled(true);
        button->setTouchEnabled(true);
        Events seen;
        int depth = 0, deepest = 0;
        button->addTouchEventListener([&](Ref*, Button::TouchEventType type) {
            // Depth rises on entry and falls on exit. A cancel delivered from inside the handler
            // would push the maximum to 2.
            deepest = std::max(deepest, ++depth);
            seen.push_back(type);
            if (c.fromOwnHandler && type == BEGAN) c.disable(button);
            --depth;
        });
        touch(TouchPhase::Began, Vec2(200, 300));
        if (!c.fromOwnHandler) c.disable(button);
        touch(TouchPhase::Ended, Vec2(200, 300));
        EXPECT_EQ(seen, c.fromOwnHandler ? Events{BEGAN} : (Events{BEGAN, CANCELED}));
        EXPECT_EQ(deepest, 1);
        EXPECT_FALSE(button->isHighlighted());
    }
}
