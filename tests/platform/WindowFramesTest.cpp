// A window's renderer paints and presents a frame only when it differs from the frame on the
// screen (or the window asked for its picture again); a screenshot still sees the frame.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "support/PlatformTest.h"
#include "support/VideoDriver.h"

namespace {

using namespace platform;

// Width and height of the output in pixels. With 640 design points across, one pixel covers 10
// points and the 320 point square covers 32 pixels.
constexpr int kOut = 64;

class WindowFrames : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        m_driver.use("dummy", "software");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            m_window = SDL_CreateWindow("frames", 0, 0, kOut, kOut, SDL_WINDOW_HIDDEN);
        if (m_window) m_renderer = Renderer::createForWindow(m_window, false);
    }
    void TearDown() override {
        m_renderer.reset();
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        PlatformTest::TearDown();
    }

    // One frame: a square of `colour` over the left half, optionally a second square.
    void frame(Color4B colour, bool second = false) {
        m_renderer->beginFrame();
        const float half = 320;  // design points: the output is 640 points wide
        m_renderer->drawSolid(Quad{{0, 0}, {half, 0}, {half, half}, {0, half}}, colour);
        // Covers x 320..640 at the same height, so the frame differs from the plain one by a
        // single extra draw of the same colour.
        if (second) m_renderer->drawSolid(Quad{{half, 0}, {640, 0}, {640, half}, {half, half}}, colour);
        m_renderer->present();
    }

    // Saves the current frame as a PNG and reads one pixel back, with y counted from the top. If
    // loading or converting fails, the result is all zeros, which the test's check for full green
    // rejects.
    SDL_Color pixelOfScreenshot(int x, int y) {
        const std::string path = (std::filesystem::path(tempDir()) / "frame.png").string();
        EXPECT_TRUE(m_renderer->saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Color colour{0, 0, 0, 0};
        if (!loaded) return colour;
        // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, so they
        // can be read by index. Rows are pitch bytes apart, which can be more than 4 times the
        // width.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgb) return colour;
        const auto* row = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch;
        colour = SDL_Color{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        SDL_FreeSurface(rgb);
        return colour;
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    testing_support::VideoDriverScope m_driver;
};

}  // namespace

TEST_F(WindowFrames, OnlyAChangedFrameIsPaintedAndPresented) {
    if (!m_renderer) GTEST_SKIP() << "no dummy video driver here";
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255);
    // Each row is compared with the frame the rows before it left on the screen, so their order
    // matters. In total 5 frames are painted and 3 skipped. An invalidate counts for one frame:
    // the last row is skipped again.
    const struct {
        const char* what;
        Color4B colour;
        bool second;
        bool invalidate;
        bool painted;
    } frames[] = {
        {"the first frame", red, false, false, true},
        {"the same again", red, false, false, false},
        {"and again", red, false, false, false},
        {"another colour", blue, false, false, true},
        {"one more square", blue, true, false, true},
        {"one square fewer", blue, false, false, true},
        {"unchanged, but the window was uncovered", blue, false, true, true},
        {"unchanged after that", blue, false, false, false},
    };
    long painted = 0, skipped = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.invalidate) m_renderer->invalidate();
        frame(f.colour, f.second);
        (f.painted ? painted : skipped) += 1;
        EXPECT_EQ(m_renderer->paintedFrames(), painted);
        EXPECT_EQ(m_renderer->skippedFrames(), skipped);
    }
}

TEST_F(WindowFrames, AScreenshotOfAnUnchangedFrameShowsIt) {
    if (!m_renderer) GTEST_SKIP() << "no dummy video driver here";
    const Color4B green(0, 255, 0, 255);
    frame(green);
    frame(green);  // not painted: the window keeps the first
    ASSERT_EQ(m_renderer->skippedFrames(), 1);
    // This third frame is left open. The screenshot is taken after its drawing and without a
    // present.
    m_renderer->beginFrame();
    m_renderer->drawSolid(Quad{{0, 0}, {320, 0}, {320, 320}, {0, 320}}, green);
    // Pixel (16, 62) is near the bottom left and inside the square, because design y grows upwards
    // from the bottom. Pixel (48, 2) is near the top right and outside it.
    const SDL_Color inside = pixelOfScreenshot(kOut / 4, kOut - 2);
    const SDL_Color outside = pixelOfScreenshot(3 * kOut / 4, 2);
    EXPECT_EQ(inside.g, 255);
    EXPECT_EQ(inside.r, 0);
    EXPECT_EQ(outside.g, 0) << "the clear colour around the square";
}
