#pragma once
// A test's own SDL video driver and render driver, with whatever the process had put back
// when it ends: tests that open windows without a display choose SDL's offscreen (GL through
// EGL) or dummy driver, and the next test must not inherit the choice.
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace testing_support {

class VideoDriverScope final {
public:
    VideoDriverScope() {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        m_had = old != nullptr;
        if (old) m_old = old;
    }
    VideoDriverScope(const char* video, const char* render) : VideoDriverScope() { use(video, render); }
    ~VideoDriverScope() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        if (m_had) {
            setenv("SDL_VIDEODRIVER", m_old.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }
    VideoDriverScope(const VideoDriverScope&) = delete;
    VideoDriverScope& operator=(const VideoDriverScope&) = delete;

    // For the video subsystem's next start.
    void use(const char* video, const char* render) {
        setenv("SDL_VIDEODRIVER", video, 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, render);
    }

private:
    bool m_had = false;
    std::string m_old;
};

}  // namespace testing_support
