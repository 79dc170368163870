/*
 * Translates SDL events into touches and key presses for the dispatcher, and separately sorts
 * window and application events into lifecycle changes. The mouse flag and the finger map record
 * which touches are down; moves and releases are passed on only for those. Cancelling clears both,
 * so whatever SDL still reports for a cancelled touch is dropped until a new press begins another.
 */
#include "hosts/desktop/SdlInput.h"

#include <SDL.h>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"

namespace desktop {

using platform::TouchPhase;
using platform::TouchPoint;
using platform::Vec2;

namespace {

// Finger ids count up from 1, so the mouse never shares an id with a finger.
constexpr int kMouseTouchId = 0;

// Window coordinates to frame pixels: the window may have been scaled by the desktop.
Vec2 windowToPoints(SDL_Window* window, float x, float y) {
    platform::Director& director = platform::Director::getInstance();
    platform::Size frame =
        director.getView() ? director.getView()->getFrameSize() : platform::Size(640, 1136);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // With a 320 x 568 window and a 640 x 1136 frame, a click at (160, 284) becomes (320, 568). A
    // window reporting a zero side would divide by zero, so its coordinates go on unscaled.
    if (w > 0 && h > 0) {
        x = x * frame.width / static_cast<float>(w);
        y = y * frame.height / static_cast<float>(h);
    }
    return director.convertFramePixelsToPoints(Vec2(x, y));
}

Vec2 fingerToPoints(float normalisedX, float normalisedY) {
    platform::Director& director = platform::Director::getInstance();
    platform::Size frame =
        director.getView() ? director.getView()->getFrameSize() : platform::Size(640, 1136);
    return director.convertFramePixelsToPoints(Vec2(normalisedX * frame.width, normalisedY * frame.height));
}

int keyCodeFor(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return platform::kKeyBack;
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION:
            return platform::kKeyMenu;
        default:
            // Marks a key the game has no use for; handle then reports the event as not input.
            return -1;
    }
}

}  // namespace

WindowChange windowChangeFor(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowChange::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return WindowChange::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            return WindowChange::Foreground;
        case SDL_WINDOWEVENT:
            // Window events share one type and are told apart by the second switch, which may read
            // event.window only because every other type has already returned.
            break;
        default:
            return WindowChange::None;
    }
    switch (event.window.event) {
        // Only minimising counts: SDL also reports the window hidden and shown again while
        // it is first mapped.
        case SDL_WINDOWEVENT_MINIMIZED:
            return WindowChange::Background;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return WindowChange::Foreground;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowChange::PointerLost;
        default:
            return WindowChange::None;
    }
}

// `phase` is a TouchPhase carried as an int: callers cast it in and it is cast back here, so pass
// no other number.
void SdlInput::mouseTouch(int phase, int x, int y) {
    Vec2 at = windowToPoints(m_window, static_cast<float>(x), static_cast<float>(y));
    m_dispatcher.dispatchTouches(static_cast<TouchPhase>(phase), {TouchPoint{kMouseTouchId, at}});
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send synthetic mouse events; their fingers arrive below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            // A second press without a release between is swallowed, so one touch never gets two
            // Began.
            if (m_mouseDown) return true;
            m_mouseDown = true;
            mouseTouch(static_cast<int>(TouchPhase::Began), event.button.x, event.button.y);
            return true;
        case SDL_MOUSEMOTION:
            // Motion with the button up is only hovering, which has no counterpart among touches.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) return false;
            mouseTouch(static_cast<int>(TouchPhase::Moved), event.motion.x, event.motion.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            // The press may have been cancelled already; its late release counts as handled but
            // sends no Ended after the Cancelled.
            if (!m_mouseDown) return true;
            m_mouseDown = false;
            mouseTouch(static_cast<int>(TouchPhase::Ended), event.button.x, event.button.y);
            return true;
        case SDL_FINGERDOWN: {
            // Each contact takes a fresh id, so a finger that lifts and returns is a new touch
            // even if SDL reuses its own id.
            Finger finger{m_nextFingerId++, fingerToPoints(event.tfinger.x, event.tfinger.y)};
            m_fingers[event.tfinger.fingerId] = finger;
            m_dispatcher.dispatchTouches(TouchPhase::Began, {TouchPoint{finger.id, finger.last}});
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto found = m_fingers.find(event.tfinger.fingerId);
            if (found == m_fingers.end()) return true;
            TouchPhase phase = event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
            // Kept up to date because cancelAll has no event to take a finger's position from.
            found->second.last = fingerToPoints(event.tfinger.x, event.tfinger.y);
            m_dispatcher.dispatchTouches(phase, {TouchPoint{found->second.id, found->second.last}});
            // Erased only after the dispatch, which still reads the id and position from this
            // entry.
            if (phase == TouchPhase::Ended) m_fingers.erase(found);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int code = keyCodeFor(event.key.keysym.scancode);
            if (code < 0) return false;
            // Auto-repeat is consumed here, so holding a key down sends a single press.
            if (event.key.repeat) return true;
            m_dispatcher.dispatchKey(code, event.type == SDL_KEYDOWN);
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::cancelAll() {
    if (m_mouseDown) {
        m_mouseDown = false;
        int x = 0, y = 0;
        // No mouse event is at hand, so the position is asked of SDL; fingers use their last
        // stored one.
        SDL_GetMouseState(&x, &y);
        mouseTouch(static_cast<int>(TouchPhase::Cancelled), x, y);
    }
    for (const auto& finger : m_fingers) {
        m_dispatcher.dispatchTouches(TouchPhase::Cancelled,
                                     {TouchPoint{finger.second.id, finger.second.last}});
    }
    m_fingers.clear();
}

}  // namespace desktop
