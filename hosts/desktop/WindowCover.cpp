#include "hosts/desktop/WindowCover.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace desktop {

WindowCover::WindowCover(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return;
    // Added to what SDL asked for on its own connection: the mask is per client.
    XSelectInput(display, info.info.x11.window, attributes.your_event_mask | VisibilityChangeMask);
    // SDL hands on the X server's own events only when asked; it does not read this one itself.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    m_window = info.info.x11.window;
#else
    (void)window;
#endif
}

bool WindowCover::handle(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (m_window == 0 || event.type != SDL_SYSWMEVENT || !event.syswm.msg) return false;
    const SDL_SysWMmsg& message = *event.syswm.msg;
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = message.msg.x11.event;
    if (x.type != VisibilityNotify || x.xvisibility.window != m_window) return false;
    const bool covered = x.xvisibility.state == VisibilityFullyObscured;
    if (covered == m_covered) return false;
    m_covered = covered;
    return true;
#else
    (void)event;
    return false;
#endif
}

}  // namespace desktop
