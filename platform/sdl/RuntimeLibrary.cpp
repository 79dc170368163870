#include "platform/sdl/RuntimeLibrary.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace platform {

std::optional<RuntimeLibrary> RuntimeLibrary::open(const std::vector<std::string>& names, std::string& why) {
    why.clear();
    for (const std::string& name : names) {
        if (void* handle = SDL_LoadObject(name.c_str())) return RuntimeLibrary(handle);
        if (why.empty()) why = SDL_GetError();
    }
    if (why.empty()) why = "no name to open";
    return std::nullopt;
}

void* RuntimeLibrary::find(const char* name) const { return SDL_LoadFunction(m_handle, name); }

void RuntimeLibrary::close() {
    if (m_handle) SDL_UnloadObject(m_handle);
    m_handle = nullptr;
}

void warnLibraryMissing(const char* prefix, const char* what, const std::string& why,
                        const char* consequence) {
    logWarning("%s: %s cannot be loaded (%s); %s", prefix, what, why.c_str(), consequence);
}

void warnLibraryIncomplete(const char* prefix, const char* what, const std::string& function,
                           const char* consequence) {
    logWarning("%s: the %s found has no %s; %s", prefix, what, function.c_str(), consequence);
}

}  // namespace platform
