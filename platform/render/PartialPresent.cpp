#include "platform/render/PartialPresent.h"

#include <cstring>

#include "platform/base/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <SDL_syswm.h>
#define STARFALL_GLX_SUB_BUFFER 1
#endif

namespace platform {

#if STARFALL_GLX_SUB_BUFFER
namespace {

// The GLX entry points are looked up through SDL, so the program links no GL library of its own.
using CopySubBuffer = void (*)(Display*, unsigned long drawable, int x, int y, int width, int height);
using QueryExtensions = const char* (*)(Display*, int screen);
using CurrentContext = void* (*)();
using GetGeometry = int (*)(Display*, unsigned long drawable, unsigned long* root, int* x, int* y,
                            unsigned* width, unsigned* height, unsigned* border, unsigned* depth);

class GlxSubBuffer final : public PartialPresent {
public:
    GlxSubBuffer(Display* display, unsigned long window, CopySubBuffer copy, GetGeometry geometry)
        : m_display(display), m_window(window), m_copy(copy), m_geometry(geometry) {}
    bool send(const std::vector<SDL_Rect>& rects, int outputWidth, int outputHeight) override {
        // SDL takes a new size (fullscreen, a resize) before the X server has made it, or when no
        // window manager ever will; Mesa's buffer follows the X window, and a part outside it is
        // an X error that ends the process.
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!m_geometry(m_display, m_window, &root, &x, &y, &width, &height, &border, &depth)) return false;
        if (static_cast<int>(width) != outputWidth || static_cast<int>(height) != outputHeight) return false;
        // GL's window coordinates run up from the bottom-left corner.
        for (const SDL_Rect& r : rects) m_copy(m_display, m_window, r.x, outputHeight - r.y - r.h, r.w, r.h);
        return true;
    }

private:
    Display* m_display;
    unsigned long m_window;
    CopySubBuffer m_copy;
    GetGeometry m_geometry;
};

// Xlib as SDL loaded it, without linking it into the program.
GetGeometry findGetGeometry() {
    static void* xlib = SDL_LoadObject("libX11.so.6");
    return xlib ? reinterpret_cast<GetGeometry>(SDL_LoadFunction(xlib, "XGetGeometry")) : nullptr;
}

bool hasExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list ? std::strstr(list, name) : nullptr; at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

}  // namespace
#endif

std::unique_ptr<PartialPresent> PartialPresent::create(SDL_Window* window, SDL_Renderer* renderer) {
#if STARFALL_GLX_SUB_BUFFER
    if (!window || !renderer) return nullptr;
    SDL_RendererInfo info;
    // Only SDL's desktop GL renderer draws through GLX on X11 (its GLES one goes through EGL).
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return nullptr;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
    auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // A GLX context of the renderer's must be current (SDL may have been told to use EGL).
    const GetGeometry geometry = findGetGeometry();
    if (!current || !query || !copy || !geometry || !current()) return nullptr;
    Display* display = wm.info.x11.display;
    if (!hasExtension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer")) return nullptr;
    logDebug("Renderer: a changed part of a frame is sent alone (GLX_MESA_copy_sub_buffer)");
    return std::make_unique<GlxSubBuffer>(display, static_cast<unsigned long>(wm.info.x11.window), copy,
                                          geometry);
#else
    (void)window;
    (void)renderer;
    return nullptr;
#endif
}

}  // namespace platform
