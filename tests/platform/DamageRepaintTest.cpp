// A window that repaints only what changed shows, frame after frame, exactly the picture of a
// window that paints every frame whole: the same frames go to two window renderers, one
// repainting the damage and one painting everything, and their kept pictures are compared
// pixel for pixel. SDL's offscreen video driver gives real GL renderers (Mesa through EGL)
// without a display: desktop GL, and GLES 2 as the browser's WebGL uses.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "support/GlDriver.h"
#include "support/PlatformTest.h"
#include "support/VideoDriver.h"

namespace {

using namespace platform;

constexpr int kOutW = 320, kOutH = 568;  // half the design size: 0.5 pixels a point

// One picture on the screen: a region of the test picture on an axis-aligned or turned quad.
struct Picture {
    Vec2 centre;
    float half = 40;  // points
    float turn = 0;   // radians
    Color4B tint{255, 255, 255, 255};
    float u0 = 0, u1 = 1;
};

// What a frame shows, in drawing order.
struct Frame {
    const char* what = "";
    Color4B clear{20, 30, 60, 255};
    std::vector<Picture> pictures;
    Rect clip = Rect(40, 300, 300, 200);  // a scrolling panel's window
    Vec2 clipped{120, 400};               // a picture inside it, partly cut off
    std::string text = "STEPS 27";
    bool invalidate = false;  // a window event came first
    bool smallChange = true;  // the damaged renderer should repaint a small part
};

Quad quadOf(const Picture& p) {
    const float c = std::cos(p.turn) * p.half, s = std::sin(p.turn) * p.half;
    const Vec2 right(c, -s), up(s, c);
    return Quad{p.centre - right - up, p.centre + right - up, p.centre + right + up, p.centre - right + up};
}

class DamageRepaint : public testing_support::PlatformTest,
                      public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        m_driver.use("offscreen", GetParam());
        testing_support::keepGlDriverLoaded();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        for (int i = 0; i < 2; ++i) {
            m_windows[i] =
                SDL_CreateWindow("damage", 0, 0, kOutW, kOutH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
            if (m_windows[i]) m_renderers[i] = Renderer::createForWindow(m_windows[i], false);
            m_contexts[i] = SDL_GL_GetCurrentContext();
        }
        // A picture with soft, translucent edges, so that sampling and blending show.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 64; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
            for (int x = 0; x < 64; ++x)
                row[x] = SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 4),
                                     ((x ^ y) & 8) ? 255 : 40, static_cast<Uint8>(((x + y) * 2) & 0xff));
        }
        m_picture = tempDir() + "/picture.png";
        IMG_SavePNG(picture, m_picture.c_str());
        SDL_FreeSurface(picture);
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            m_renderers[i].reset();
            if (m_windows[i]) SDL_DestroyWindow(m_windows[i]);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        PlatformTest::TearDown();
    }

    bool ready() const { return m_renderers[0] && m_renderers[1] && m_renderers[0]->hasKeptPicture(); }

    // SDL's GLES 2 renderer binds a render target without making its own context current
    // first, which only a program with two GL windows (this test) can meet: each renderer's
    // context is made current before it is used.
    Renderer& use(int i) {
        SDL_GL_MakeCurrent(m_windows[i], m_contexts[i]);
        return *m_renderers[i];
    }

    void draw(Renderer& renderer, const Frame& frame) {
        if (frame.invalidate) renderer.invalidate();
        renderer.beginFrame(frame.clear);
        const TextureRegion region{m_picture, Rect(0, 0, 64, 64), false};
        renderer.drawSolid(Quad{{0, 0}, {640, 0}, {640, 200}, {0, 200}}, Color4B(200, 40, 40, 120));
        for (const Picture& p : frame.pictures)
            renderer.drawTexture(region, quadOf(p), p.tint, p.u0, 0, p.u1, 1);
        renderer.pushClip(frame.clip);
        renderer.drawTexture(region, quadOf(Picture{frame.clipped, 90}), Color4B(255, 255, 255, 255));
        renderer.popClip();
        renderer.drawText(frame.text, "", 40, AffineTransform{1, 0, 0, 1, 400, 1000}, Size(220, 60), 0,
                          Color4B(255, 255, 255, 255));
        renderer.present();
    }

    SDL_Window* m_windows[2] = {};
    SDL_GLContext m_contexts[2] = {};
    std::unique_ptr<Renderer> m_renderers[2];  // repainting the damage, painting every frame whole
    std::string m_picture;
    testing_support::VideoDriverScope m_driver;
};

}  // namespace

TEST_P(DamageRepaint, RepaintingWhatChangedShowsExactlyWhatAWholeRepaintShows) {
    if (!ready()) GTEST_SKIP() << "no GL renderer with render targets through SDL's offscreen driver";
    Renderer& damaged = *m_renderers[0];
    Renderer& whole = *m_renderers[1];
    whole.setDamageRepaint(false);

    const std::vector<Picture> base = {
        {{100, 900}}, {{260, 880}, 50}, {{420, 700}, 30, 0.4f}, {{300, 640}, 60, 0, {255, 255, 255, 160}},
        {{150, 100}}, {{560, 120}, 45},
    };
    std::vector<Frame> frames;
    const auto next = [&](const char* what) -> Frame& {
        frames.push_back(frames.empty() ? Frame() : frames.back());
        frames.back().what = what;
        frames.back().invalidate = false;
        frames.back().smallChange = true;
        return frames.back();
    };
    next("the first frame").pictures = base;
    frames.back().smallChange = false;
    next("the second frame, the kept picture's first: painted whole").pictures[4].tint.a = 250;
    frames.back().smallChange = false;
    next("a picture moved a third of a pixel").pictures[0].centre.x += 0.7f;
    next("a picture moved far").pictures[1].centre = Vec2(500, 1000);
    next("a picture faded").pictures[3].tint.a = 90;
    next("a picture tinted").pictures[4].tint = Color4B(255, 120, 120, 255);
    next("a picture shows another part of its picture").pictures[5].u1 = 0.5f;
    next("a turned picture turned further").pictures[2].turn = 1.1f;
    {
        Frame& f = next("a picture appeared between two others");
        f.pictures.insert(f.pictures.begin() + 2, Picture{{330, 420}, 35});
    }
    {
        Frame& f = next("a picture left");
        f.pictures.erase(f.pictures.begin());
    }
    next("the panel's window moved").clip.origin.y += 13;
    next("the picture in the panel scrolled").clipped.y -= 9;
    next("the text changed").text = "STEPS 26";
    next("nothing changed");
    {
        Frame& f = next("two far apart changes at once");
        f.pictures[0].centre.y -= 3;
        f.pictures.back().tint.a = 200;
    }
    next("the window was uncovered").invalidate = true;
    next("after it, a small change again").pictures[1].half = 52;
    {
        Frame& f = next("everything moved");
        for (Picture& p : f.pictures) p.centre = p.centre + Vec2(17, -23);
        f.smallChange = false;
    }
    {
        Frame& f = next("another clear colour");
        f.clear = Color4B(60, 30, 20, 255);
        f.smallChange = false;
    }
    next("and a small change after that").pictures[0].tint.a = 128;

    std::vector<std::uint8_t> got, expected;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        draw(use(0), frame);
        draw(use(1), frame);
        if (&frame == &frames.front()) {
            // The first frame goes straight to the window; the kept picture starts with the second.
            EXPECT_FALSE(use(0).readKeptPicture(got));
            continue;
        }
        ASSERT_TRUE(use(0).readKeptPicture(got));
        ASSERT_TRUE(use(1).readKeptPicture(expected));
        ASSERT_EQ(got.size(), expected.size());
        long differing = 0;
        for (std::size_t i = 0; i < got.size(); i += 4) {
            if (got[i] != expected[i] || got[i + 1] != expected[i + 1] || got[i + 2] != expected[i + 2])
                ++differing;
        }
        EXPECT_EQ(differing, 0) << "pixels that differ from the whole repaint";
        if (frame.smallChange) {
            EXPECT_LT(damaged.lastRepaintedPixels(), kOutW * kOutH / 4)
                << "a small change repaints a small part";
        }
    }
    EXPECT_EQ(whole.lastRepaintedPixels(), kOutW * kOutH);
}

INSTANTIATE_TEST_SUITE_P(GlRenderers, DamageRepaint, ::testing::Values("opengl", "opengles2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
