#pragma once
// Turns SDL's window events into the platform's input: the mouse and touch-screen fingers
// become touches in design points, Escape (and a device's back key) the back key on
// release, the menu key the menu key.
#include <map>

#include "platform/base/Geometry.h"

union SDL_Event;
struct SDL_Window;

namespace platform {
class EventDispatcher;
}

namespace desktop {

// What a window or application event means for the game's lifecycle.
enum class WindowChange { None, Quit, Background, Foreground, PointerLost };
WindowChange windowChangeFor(const SDL_Event& event);

class SdlInput final {
public:
    SdlInput(SDL_Window* window, platform::EventDispatcher& dispatcher)
        : m_window(window), m_dispatcher(dispatcher) {}
    // True when the event was input (and has been dispatched).
    bool handle(const SDL_Event& event);
    // Ends every touch still down as cancelled (the window lost the pointer).
    void cancelAll();

private:
    void mouseTouch(int phase, int x, int y);

    SDL_Window* m_window;
    platform::EventDispatcher& m_dispatcher;
    bool m_mouseDown = false;
    struct Finger {
        int id;  // our touch id
        platform::Vec2 last;
    };
    std::map<long long, Finger> m_fingers;  // by SDL finger id
    int m_nextFingerId = 1;
};

}  // namespace desktop
