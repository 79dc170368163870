// A level left alone allocates nothing frame after frame: every frame of an idle screen runs
// the scheduler, the actions, the notifications and the window renderer's recording, and a
// heap allocation there would be paid sixty times a second for nothing.
//
// This program replaces the global operator new to count the allocations made on the test's
// thread while a span of frames runs (one program of its own, so no other test pays for it).
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/render/Renderer.h"
#include "support/GlDriver.h"
#include "support/VideoDriver.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

namespace {

thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};

void* allocate(std::size_t size) {
    if (t_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (t_counting) ++g_allocations;
    const std::size_t align = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace platform;
using testing_support::BoardLayout;

constexpr float kFrame = 1.0f / 60;
constexpr int kOut = 160;  // pixels: the window's width (a quarter of the design width)

class IdleFrameAllocation : public testing_support::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // A window renderer records and compares its frames and repaints what changed, as the
        // desktop's does: SDL's offscreen video driver gives it GL without a display (Mesa
        // through EGL); where it cannot, the dummy driver and SDL's software renderer.
        testing_support::keepGlDriverLoaded();
        const struct {
            const char* video;
            const char* render;
            Uint32 flags;
        } drivers[] = {{"offscreen", "opengl", SDL_WINDOW_OPENGL}, {"dummy", "software", 0}};
        for (const auto& driver : drivers) {
            m_driver.use(driver.video, driver.render);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) continue;
            m_window =
                SDL_CreateWindow("idle", 0, 0, kOut, kOut * 1136 / 640, SDL_WINDOW_HIDDEN | driver.flags);
            if (m_window) m_renderer = Renderer::createForWindow(m_window, false);
            if (m_renderer) return;
            if (m_window) SDL_DestroyWindow(m_window);
            m_window = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    void TearDown() override {
        Director::getInstance().setRenderTarget(nullptr);
        m_renderer.reset();
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        LevelSceneTest::TearDown();
    }

    // One frame as the desktop runs it: clear, step (which draws), present.
    void windowFrame() {
        Clock::advance(kFrame);
        m_renderer->beginFrame();
        Director::getInstance().step(kFrame);
        m_renderer->present();
    }

    long allocationsOver(int frames) {
        g_allocations = 0;
        t_counting = true;
        for (int i = 0; i < frames; ++i) windowFrame();
        t_counting = false;
        return g_allocations.load();
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    testing_support::VideoDriverScope m_driver;
};

}  // namespace

TEST_F(IdleFrameAllocation, ALevelLeftAloneAllocatesNothingOverSixHundredFrames) {
    if (!m_renderer) GTEST_SKIP() << "no window renderer can be made here";
    // Every cell a piece, one pair so the board is never dead: the idle hint shows it.
    openLevel(BoardLayout().set({{1, 8}, {2, 8}}, 1).rows(), {{"DelElement", "99"}}, 3);
    Director::getInstance().setRenderTarget(m_renderer.get());
    skipOpening();
    // The first frames of a screen fill its caches (pictures, text lines, the hint's
    // shimmer once it begins 3 s in): left alone for ten seconds, then counted.
    for (int i = 0; i < 600; ++i) windowFrame();
    const long allocations = allocationsOver(600);
    EXPECT_EQ(allocations, 0) << "allocations in 600 idle frames of the level";
    EXPECT_GT(m_renderer->paintedFrames(), 600) << "the hint animates: the frames were drawn";
    if (m_renderer->hasKeptPicture()) {
        EXPECT_LT(m_renderer->lastRepaintedPixels(),
                  m_renderer->getOutputWidth() * m_renderer->getOutputHeight())
            << "the frames repainted only what changed";
    }
}
