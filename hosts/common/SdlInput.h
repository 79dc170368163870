#pragma once
// Turns SDL's window events into the platform's input: the mouse and touch-screen fingers
// become touches in design points, mapped through the renderer's letterbox; keys become the
// platform's key codes (Keys.h), pressed and released, repeats dropped. Escape (and a
// device's back key) is the back key. What a key means is the game's business: this only
// names it. The window's own keys (F11, Alt+Enter) never reach the game.
#include <map>

#include "platform/base/Geometry.h"

union SDL_Event;
struct SDL_Window;

namespace platform {
class EventDispatcher;
class Renderer;
}  // namespace platform

namespace desktop {

// What a window or application event means for the game's lifecycle.
enum class WindowChange { None, Quit, Background, Foreground, PointerLost };
WindowChange windowChangeFor(const SDL_Event& event);

// F11, or Alt+Enter, pressed (not a repeat): the window's fullscreen switch.
bool isFullscreenToggle(const SDL_Event& event);
// The platform key code of a key (with Shift held: `shifted`), -1 for a key the game
// never hears.
int platformKeyCode(int sdlScancode, bool shifted);

class SdlInput final {
public:
    // `renderer` (may be null: one window unit per frame pixel) says where the game is drawn.
    SdlInput(SDL_Window* window, platform::EventDispatcher& dispatcher,
             const platform::Renderer* renderer = nullptr)
        : m_window(window), m_dispatcher(dispatcher), m_renderer(renderer) {}
    // True when the event was input (and has been dispatched).
    bool handle(const SDL_Event& event);
    // Ends every touch still down as cancelled (the window lost the pointer).
    void cancelAll();

private:
    void mouseTouch(int phase, int x, int y);
    platform::Vec2 windowToPoints(float x, float y) const;
    platform::Vec2 fingerToPoints(float normalisedX, float normalisedY) const;

    SDL_Window* m_window;
    platform::EventDispatcher& m_dispatcher;
    const platform::Renderer* m_renderer;
    bool m_mouseDown = false;
    struct Finger {
        int id;  // our touch id
        platform::Vec2 last;
    };
    std::map<long long, Finger> m_fingers;  // by SDL finger id
    int m_nextFingerId = 1;
};

}  // namespace desktop
