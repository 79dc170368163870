#pragma once
// Sends parts of a window's back buffer to the screen without swapping buffers, where the
// window system and the GL allow it (X11 with GLX_MESA_copy_sub_buffer, as Mesa's drivers
// offer): a frame that changed a small rectangle sends that rectangle, not the window. The
// rest of the window keeps what it showed, so the caller sends everything again after the
// window lost its picture (first frame, resize, expose). Elsewhere (the browser, EGL, other
// window systems) create() gives nothing and frames are presented whole.
#include <SDL.h>

#include <memory>
#include <vector>

namespace platform {

class PartialPresent {
public:
    virtual ~PartialPresent() = default;
    // Null where parts cannot be sent. `renderer` draws into `window` with its GL context.
    static std::unique_ptr<PartialPresent> create(SDL_Window* window, SDL_Renderer* renderer);
    // Sends `rects` (output pixels, y down) of the back buffer, whose drawing SDL has already
    // flushed, to the window of `outputWidth` x `outputHeight` pixels. False, sending nothing,
    // when the window system's window is not that size (yet): its buffer would not hold the
    // parts, and the caller presents the frame whole instead.
    virtual bool send(const std::vector<SDL_Rect>& rects, int outputWidth, int outputHeight) = 0;
};

}  // namespace platform
