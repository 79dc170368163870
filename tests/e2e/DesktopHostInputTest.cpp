// SDL's events as the desktop host turns them into the game's input and lifecycle:
// touches in design points, the back key, and which window events mean background.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/SdlInput.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "support/PlatformTest.h"

namespace {

using desktop::WindowChange;
using platform::Vec2;

// Builds SDL events by hand and checks what the desktop host makes of them, without opening a
// window. Window and application events go straight through windowChangeFor, which returns one
// WindowChange for each. Mouse, finger and key events go through SdlInput::handle to the
// director's event dispatcher, and listeners registered by the fixture append what arrives to one
// list. The tests then compare that list, in order, with the events they sent.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// For events that their type alone identifies; the rest of the union stays zero.
SDL_Event plainEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST(DesktopHostWindowEvents, OnlyMinimisingSendsTheGameToTheBackground) {
    struct Case {
        const char* what;
        SDL_Event event;
        WindowChange expected;
    } cases[] = {
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowChange::Background},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), WindowChange::Foreground},
        {"maximised", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), WindowChange::Foreground},
        // SDL hides and shows a window while it is first mapped: that is no background.
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), WindowChange::None},
        {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), WindowChange::None},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowChange::PointerLost},
        {"closed", plainEvent(SDL_QUIT), WindowChange::Quit},
        {"app to background", plainEvent(SDL_APP_WILLENTERBACKGROUND), WindowChange::Background},
        {"app to foreground", plainEvent(SDL_APP_DIDENTERFOREGROUND), WindowChange::Foreground},
        {"a key", plainEvent(SDL_KEYDOWN), WindowChange::None},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::windowChangeFor(c.event), c.expected) << c.what;
}

// The host's input on a 640 × 1136 pixel frame (one pixel per point), with no real window.
class DesktopHostInput : public testing_support::PlatformTest {
protected:
    // The base SetUp runs first because the dispatcher is then taken from the director. SdlInput
    // keeps working against that same dispatcher, so events handled later reach the listeners
    // added here.
    void SetUp() override {
        PlatformTest::SetUp();
        auto& dispatcher = platform::Director::getInstance().getEventDispatcher();
        input = std::make_unique<desktop::SdlInput>(nullptr, dispatcher);
        auto* touches = platform::EventListenerTouchOneByOne::create();
        // Returning true claims the touch; the moved, ended and cancelled records below depend on
        // that.
        touches->onTouchBegan = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"began", t->getId(), t->getLocation()});
            return true;
        };
        touches->onTouchMoved = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"moved", t->getId(), t->getLocation()});
        };
        touches->onTouchEnded = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"ended", t->getId(), t->getLocation()});
        };
        touches->onTouchCancelled = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"cancelled", t->getId(), t->getLocation()});
        };
        dispatcher.addEventListenerWithFixedPriority(touches, 1);
        auto* keys = platform::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code, platform::Event*) { seen.push_back({"press", code, {}}); };
        keys->onKeyReleased = [this](int code, platform::Event*) { seen.push_back({"release", code, {}}); };
        dispatcher.addEventListenerWithFixedPriority(keys, 1);
    }

    // Takes window pixels counted from the top left. The which argument tells a real mouse, 0
    // here, from the mouse events SDL makes up for a finger, which carry SDL_TOUCH_MOUSEID.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        // Motion and button events are different members of the SDL_Event union, so the position
        // has to be written to the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.which = which;
        }
        input->handle(event);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y running down,
    // unlike the whole pixels of the mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        input->handle(event);
    }
    // Sets the scancode and leaves the keycode zero, so the tests hold only while the host
    // recognises keys by scancode.
    void key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        event.key.repeat = repeat ? 1 : 0;
        input->handle(event);
    }

    // One list serves touches and keys so that their order can be checked. For a key the position
    // stays at its default.
    struct Seen {
        std::string what;
        int id;  // touch id, or key code
        Vec2 at;
    };
    std::unique_ptr<desktop::SdlInput> input;
    std::vector<Seen> seen;
};

TEST_F(DesktopHostInput, AMouseDragIsOneTouchInDesignPointsWithYUp) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no touch
    // No button is down yet, so this must leave no record; the count of three below would show it.
    mouse(SDL_MOUSEBUTTONDOWN, 320, 1136 - 200);
    // Window y 1136 - 260 = 876 is 260 points above the bottom edge, which is the y the listener
    // must see.
    mouse(SDL_MOUSEMOTION, 330, 1136 - 260);
    mouse(SDL_MOUSEBUTTONUP, 340, 1136 - 300);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].at, Vec2(320, 200));
    EXPECT_EQ(seen[1].what, "moved");
    EXPECT_EQ(seen[1].at, Vec2(330, 260));
    EXPECT_EQ(seen[2].what, "ended");
    EXPECT_EQ(seen[2].at, Vec2(340, 300));
    // The id ties the release to the press, as a game following one touch through its life needs.
    EXPECT_EQ(seen[2].id, seen[0].id);
}

TEST_F(DesktopHostInput, FingersAreTouchesOfTheirOwnAndTheirMouseEchoesAreIgnored) {
    // On the 640 by 1136 frame this is x 0.25 × 640 = 160, and y a quarter of the height from the
    // bottom, 284 points.
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    // The echo lies on the same spot, 0.75 × 1136 = 852 pixels down. If it were taken for a real
    // mouse, a further began would be recorded.
    mouse(SDL_MOUSEBUTTONDOWN, 160, 852, SDL_TOUCH_MOUSEID);  // SDL's echo of the finger
    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    // The first finger lifts while the second stays down, so the end must be matched by finger and
    // not by whichever touch came last.
    finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
    mouse(SDL_MOUSEBUTTONUP, 160, 852, SDL_TOUCH_MOUSEID);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].at, Vec2(160, 1136 * 0.25f));
    EXPECT_EQ(seen[1].what, "began");
    EXPECT_NE(seen[1].id, seen[0].id) << "a second finger is a second touch";
    EXPECT_EQ(seen[2].what, "ended");
    EXPECT_EQ(seen[2].id, seen[0].id);
}

// One touch comes from the mouse and one from a finger, so cancelAll has to cover both sources.
TEST_F(DesktopHostInput, LosingTheWindowCancelsTouchesStillDown) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    input->cancelAll();
    // The button's touch is already gone, so its late release must find nothing to end.
    mouse(SDL_MOUSEBUTTONUP, 100, 100);  // the release after the loss ends nothing twice
    int cancelled = 0, ended = 0;
    for (const Seen& s : seen) {
        // Each comparison adds 1 when true and 0 when false.
        cancelled += s.what == "cancelled";
        ended += s.what == "ended";
    }
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(ended, 0);
}

// Six events leave three records: the repeat and both events of the A key produce nothing.
TEST_F(DesktopHostInput, EscapeIsTheBackKeyAndKeyRepeatsAreDropped) {
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true);
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_A);
    key(SDL_KEYUP, SDL_SCANCODE_A);
    // This key was never pressed here, yet its release is passed on by itself.
    key(SDL_KEYUP, SDL_SCANCODE_AC_BACK);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "press");
    EXPECT_EQ(seen[0].id, platform::kKeyBack);
    EXPECT_EQ(seen[1].what, "release");
    EXPECT_EQ(seen[1].id, platform::kKeyBack);
    EXPECT_EQ(seen[2].what, "release");
    EXPECT_EQ(seen[2].id, platform::kKeyBack) << "a device's back key is the back key too";
}

}  // namespace
