#include "hosts/common/SdlInput.h"

#include <SDL.h>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/render/Renderer.h"

namespace desktop {

using platform::TouchPhase;
using platform::TouchPoint;
using platform::Vec2;

namespace {

constexpr int kMouseTouchId = 0;

}  // namespace

// Window units to output pixels (a high-density window has more pixels than units), then
// back through the letterbox the frame was drawn with.
Vec2 SdlInput::windowToPoints(float x, float y) const {
    platform::Director& director = platform::Director::getInstance();
    if (m_renderer && m_window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        if (w > 0 && h > 0) {
            x = x * static_cast<float>(m_renderer->getOutputWidth()) / static_cast<float>(w);
            y = y * static_cast<float>(m_renderer->getOutputHeight()) / static_cast<float>(h);
        }
        return m_renderer->getLetterbox().toPoints(Vec2(x, y));
    }
    platform::Size frame =
        director.getView() ? director.getView()->getFrameSize() : platform::Size(640, 1136);
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    if (w > 0 && h > 0) {
        x = x * frame.width / static_cast<float>(w);
        y = y * frame.height / static_cast<float>(h);
    }
    return director.convertFramePixelsToPoints(Vec2(x, y));
}

Vec2 SdlInput::fingerToPoints(float normalisedX, float normalisedY) const {
    if (m_renderer) {
        return m_renderer->getLetterbox().toPoints(
            Vec2(normalisedX * static_cast<float>(m_renderer->getOutputWidth()),
                 normalisedY * static_cast<float>(m_renderer->getOutputHeight())));
    }
    platform::Director& director = platform::Director::getInstance();
    platform::Size frame =
        director.getView() ? director.getView()->getFrameSize() : platform::Size(640, 1136);
    return director.convertFramePixelsToPoints(Vec2(normalisedX * frame.width, normalisedY * frame.height));
}

int platformKeyCode(int sdlScancode, bool shifted) {
    const auto scancode = static_cast<SDL_Scancode>(sdlScancode);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return platform::kKeyDigit0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return platform::kKeyDigit0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return platform::kKeyBack;
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION:
            return platform::kKeyMenu;
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return platform::kKeyDigit0;
        case SDL_SCANCODE_TAB:
            return shifted ? platform::kKeyBackTab : platform::kKeyTab;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER:
            return platform::kKeyEnter;
        case SDL_SCANCODE_SPACE:
            return platform::kKeySpace;
        case SDL_SCANCODE_LEFT:
            return platform::kKeyLeft;
        case SDL_SCANCODE_RIGHT:
            return platform::kKeyRight;
        case SDL_SCANCODE_UP:
            return platform::kKeyUp;
        case SDL_SCANCODE_DOWN:
            return platform::kKeyDown;
        case SDL_SCANCODE_P:
        case SDL_SCANCODE_PAUSE:
            return platform::kKeyPause;
        default:
            return -1;
    }
}

bool isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Scancode scancode = event.key.keysym.scancode;
    if (scancode == SDL_SCANCODE_F11) return true;
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (event.key.keysym.mod & KMOD_ALT);
}

WindowChange windowChangeFor(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowChange::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return WindowChange::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            return WindowChange::Foreground;
        case SDL_WINDOWEVENT:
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

void SdlInput::mouseTouch(int phase, int x, int y) {
    Vec2 at = windowToPoints(static_cast<float>(x), static_cast<float>(y));
    m_dispatcher.dispatchTouches(static_cast<TouchPhase>(phase), {TouchPoint{kMouseTouchId, at}});
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send synthetic mouse events; their fingers arrive below.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            if (m_mouseDown) return true;
            m_mouseDown = true;
            mouseTouch(static_cast<int>(TouchPhase::Began), event.button.x, event.button.y);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) return false;
            mouseTouch(static_cast<int>(TouchPhase::Moved), event.motion.x, event.motion.y);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            if (!m_mouseDown) return true;
            m_mouseDown = false;
            mouseTouch(static_cast<int>(TouchPhase::Ended), event.button.x, event.button.y);
            return true;
        case SDL_FINGERDOWN: {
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
            found->second.last = fingerToPoints(event.tfinger.x, event.tfinger.y);
            m_dispatcher.dispatchTouches(phase, {TouchPoint{found->second.id, found->second.last}});
            if (phase == TouchPhase::Ended) m_fingers.erase(found);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Alt+Enter is the window's; the Enter it ends with must not also press a button.
            if ((event.key.keysym.mod & KMOD_ALT) &&
                platformKeyCode(event.key.keysym.scancode, false) == platform::kKeyEnter)
                return false;
            int code = platformKeyCode(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_SHIFT) != 0);
            if (code < 0) return false;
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
