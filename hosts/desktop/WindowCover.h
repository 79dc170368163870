#pragma once
// Whether the window is wholly covered by other windows, so its frames need not be painted:
// nobody would see them, and painting is most of what a window costs without a graphics card.
// Only an X server without a compositor says so (a compositor keeps every window's picture,
// and other systems hold back a hidden window's frames themselves); elsewhere the window is
// never taken for covered.
#include <SDL.h>

namespace desktop {

class WindowCover final {
public:
    // Asks the X server for `window`'s visibility changes; nothing where that cannot be done.
    explicit WindowCover(SDL_Window* window);

    // Takes an SDL event; true when it changed covered().
    bool handle(const SDL_Event& event);
    bool covered() const { return m_covered; }

private:
    unsigned long m_window = 0;  // the X window watched, 0 when none
    bool m_covered = false;
};

}  // namespace desktop
