#pragma once
// Tests that draw through a real GL (SDL's offscreen video driver: Mesa through EGL) keep the
// GL libraries loaded until the process ends. SDL unloads them when its last GL window
// closes, and the driver's own allocations, still held by its globals, would then look
// like leaks to the leak checker (from a module it can no longer name).
#include <dlfcn.h>

namespace testing_support {

inline void keepGlDriverLoaded() {
    static const bool kept = [] {
        for (const char* library :
             {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libGLESv2.so.2",
              "libgallium_dri.so", "swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);  // a library that is not there is no matter
        return true;
    }();
    (void)kept;
}

}  // namespace testing_support
