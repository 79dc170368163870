// The software renderer at large output sizes: pictures from far down a tall atlas drawn
// big (a 1024 x 3200 atlas at 5.5 pixels per point crashed inside SDL), and quads far
// larger than the output.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/Director.h"
#include "platform/render/QuadSplit.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"
#include "support/VideoDriver.h"

namespace {

using namespace platform;

constexpr int kPicW = 40, kPicH = 20;
constexpr int kAtlasW = 64, kAtlasH = 3200, kPicTop = 3100;  // the picture sits near the atlas' foot
// One colour per quadrant, so a wrong flip, turn or offset changes at least one probe.
const Color4B kTopLeft(230, 20, 20, 255);
const Color4B kTopRight(20, 20, 230, 255);
const Color4B kBottomLeft(20, 200, 20, 255);
const Color4B kBottomRight(230, 220, 20, 255);
const Color4B kElsewhere(255, 0, 255, 255);  // every other atlas pixel: shows a wrong read
const Color4B kBackground(50, 50, 50, 255);

// 2 pixels per point over a 640 x 640 point view.
constexpr int kOut = 1280;
// Must agree with the output size: 1280 pixels over 640 points gives 2.
constexpr float kPixelsPerPoint = 2;

// The frame's position and size are written out here and must match kPicTop, kPicW and kPicH,
// which place the painted pixels.
const char* kTallAtlasPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>deep.png</key><dict>
      <key>frame</key><string>{{0,3100},{40,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{40,20}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>tall.png</string>
  </dict>
</dict></plist>
)";

// Builds a tall atlas on disk with one small picture near its foot, draws that picture through the
// director, and reads the output back from a screenshot to compare colours.
class RenderHardeningTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dir = tempDir();
        SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, kAtlasW, kAtlasH, 32, SDL_PIXELFORMAT_RGBA32);
        // Everything is filled with the marker colour first; the picture then overwrites its 40 x
        // 20 pixels, so sampling outside it shows up.
        SDL_FillRect(atlas, nullptr,
                     SDL_MapRGBA(atlas->format, kElsewhere.r, kElsewhere.g, kElsewhere.b, 255));
        for (int y = 0; y < kPicH; ++y) {
            for (int x = 0; x < kPicW; ++x) {
                const bool left = x < kPicW / 2, top = y < kPicH / 2;
                const Color4B c = top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
                // The pitch counts bytes, so the row is found through a byte pointer and only then
                // indexed as 32-bit pixels.
                auto* row = static_cast<Uint8*>(atlas->pixels) + (kPicTop + y) * atlas->pitch;
                reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(atlas->format, c.r, c.g, c.b, c.a);
            }
        }
        ASSERT_EQ(IMG_SavePNG(atlas, (dir + "/tall.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(atlas);
        std::ofstream(dir + "/tall.plist") << kTallAtlasPlist;
        // The cache is shared by the whole process; emptying it makes sure the frame found later
        // is the one loaded here.
        SpriteFrameCache::getInstance().removeAll();
        ASSERT_EQ(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile(dir + "/tall.plist", dir + "/tall.png"),
            1);
        renderer = Renderer::createOffscreen(kOut, kOut);
        ASSERT_TRUE(renderer);
        // The director gets a plain pointer while the fixture keeps ownership, so it must be taken
        // back before the renderer is destroyed.
        Director::getInstance().setRenderTarget(renderer.get());
        scene = Scene::create();
        scene->addChild(LayerColor::create(kBackground), -100);
    }

    // The director lets go of the renderer first, and the renderer is destroyed last, after the
    // base class has cleaned up.
    void TearDown() override {
        Director::getInstance().setRenderTarget(nullptr);
        SpriteFrameCache::getInstance().removeAll();
        if (shot) SDL_FreeSurface(shot);
        PlatformTest::TearDown();
        renderer.reset();
    }

    // Makes the scene current, lets one step run, then draws a frame explicitly and loads its
    // screenshot into shot. A failed assertion here returns only from this helper, so a caller has
    // to check shot itself.
    void drawAndReadBack() {
        Director::getInstance().runWithScene(scene);
        stepFrames(1);
        renderer->beginFrame();
        Director::getInstance().drawScene();
        const std::string path = dir + "/shot.png";
        ASSERT_TRUE(renderer->saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The loaded file may use another pixel layout, while at() reads 32-bit pixels.
        shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }

    // Turns a point with y up into a pixel with y down: (320, 320) becomes pixel (640, 640). A y
    // of 0 would give row 1280, one past the last, so points must lie strictly inside the view.
    Color4B at(Vec2 point) const {
        const int x = static_cast<int>(point.x * kPixelsPerPoint);
        const int y = static_cast<int>(kOut - point.y * kPixelsPerPoint);
        Uint32 pixel =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch)[x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, shot->format, &r, &g, &b, &a);
        return Color4B(r, g, b, a);
    }

    // Compares each colour channel with a tolerance of 10 and ignores alpha.
    static bool near(Color4B a, Color4B b) {
        return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10;
    }

    // The deep frame drawn at `scale` times its size and turned by `rotation` around the
    // view's centre: each quadrant shows its own colour.
    void expectDeepFrameDrawn(const char* what, float scale, float rotation) {
        SCOPED_TRACE(what);
        // Each call builds its own scene, so the sprite of an earlier call is not in the picture.
        scene = Scene::create();
        scene->addChild(LayerColor::create(kBackground), -100);
        Sprite* sprite = Sprite::createWithSpriteFrameName("deep.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(320, 320);
        sprite->setScale(scale);
        sprite->setRotation(rotation);
        scene->addChild(sprite);
        if (shot) SDL_FreeSurface(shot);
        // Cleared so that the check after drawing notices a failed screenshot instead of testing
        // the previous picture.
        shot = nullptr;
        drawAndReadBack();
        ASSERT_NE(shot, nullptr);
        // Points a quarter of the way into each quadrant (in the picture's own frame),
        // turned clockwise with the sprite.
        const float half = std::min(scale * kPicW / 4, 150.0f), halfY = std::min(scale * kPicH / 4, 150.0f);
        // At scale 14 the probes lie 140 and 70 points from the centre. At 400 they would lie 4000
        // and 2000 away, so both are capped at 150; even turned, such a point is at most about 212
        // from the centre and stays inside the view.
        const float rad = rotation * 3.14159265f / 180;
        struct Probe {
            float x, y;
            Color4B expected;
        } probes[] = {{-half, halfY, kTopLeft},
                      {half, halfY, kTopRight},
                      {-half, -halfY, kBottomLeft},
                      {half, -halfY, kBottomRight}};
        for (const Probe& p : probes) {
            // Clockwise turn with y up: at 90 degrees the top left probe (-150, 150) lands at
            // (470, 470), the top right of the view.
            const Vec2 point(320 + p.x * std::cos(rad) + p.y * std::sin(rad),
                             320 - p.x * std::sin(rad) + p.y * std::cos(rad));
            const Color4B got = at(point);
            EXPECT_TRUE(near(got, p.expected)) << "at " << point.x << "," << point.y << ": got " << int(got.r)
                                               << "," << int(got.g) << "," << int(got.b);
        }
    }

    std::string dir;
    std::unique_ptr<Renderer> renderer;
    Scene* scene = nullptr;
    SDL_Surface* shot = nullptr;
};

// At scale 14 the picture covers 1120 x 560 pixels and reaches texel row 3120. By the formula
// checked in the QuadSplit test that is 8 x 313600 x 3120, about 7.8 billion, well over the limit
// of 2147483647, so it has to be cut.
TEST_F(RenderHardeningTest, BigPicturesFromTheFootOfATallAtlasDrawTheirOwnPixels) {
    expectDeepFrameDrawn("most of the output", 14, 0);           // 1120 x 560 px triangles, texels past 3100
    expectDeepFrameDrawn("turned by 30 degrees", 14, 30);        // cut pieces must keep the turn
    expectDeepFrameDrawn("far larger than the output", 400, 0);  // 32000 x 16000 points around the centre
    expectDeepFrameDrawn("far larger and turned", 400, 90);
}

// A window whose renderer is SDL's software one (no graphics card) has the same filler (the
// dummy video driver gives such a window without a display).
TEST_F(RenderHardeningTest, ASoftwareRendererInAWindowCutsThemToo) {
    const testing_support::VideoDriverScope driver("dummy", "software");
    SDL_Window* window = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        window = SDL_CreateWindow("hardening", 0, 0, kOut, kOut, SDL_WINDOW_HIDDEN);
    }
    if (window) {
        Director::getInstance().setRenderTarget(nullptr);
        renderer = Renderer::createForWindow(window, false);
        ASSERT_TRUE(renderer);
        ASSERT_EQ(renderer->getOutputWidth(), kOut);
        Director::getInstance().setRenderTarget(renderer.get());
        expectDeepFrameDrawn("in a window", 14, 0);
        Director::getInstance().setRenderTarget(nullptr);
        renderer.reset();
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!window) GTEST_SKIP() << "no dummy video driver here";
}

// The cut itself: every piece stays within budget, and pieces outside the clip are left out.
TEST(QuadSplit, PiecesStayWithinTheSoftwareBudgetAndWithinReach) {
    auto vertex = [](float x, float y, float u, float v) {
        SDL_Vertex out;
        out.position = SDL_FPoint{x, y};
        out.color = SDL_Color{255, 255, 255, 255};
        out.tex_coord = SDL_FPoint{u, v};
        return out;
    };
    // Cut means more than one piece is expected; empty means none at all.
    struct Case {
        const char* what;
        float size;  // square quad from (0, 0), pixels
        SDL_Rect clip;
        bool cut;
        bool empty;
    } cases[] = {
        {"small: drawn whole", 100, {0, 0, 1000, 1000}, false, false},
        {"large: cut", 3000, {0, 0, 4000, 4000}, true, false},
        {"huge, mostly outside: only the reachable part", 1e7f, {0, 0, 2000, 2000}, true, false},
        {"outside the clip: nothing", 100, {500, 500, 100, 100}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A texture 3200 texels tall, the quad showing its lower half.
        const SDL_Vertex quad[4] = {vertex(0, c.size, 0, 1), vertex(c.size, c.size, 1, 1),
                                    vertex(c.size, 0, 1, 0.5f), vertex(0, 0, 0, 0.5f)};
        // The corners run bottom left, bottom right, top right, top left in pixels with y down,
        // and the pieces are expected in the same order.
        const QuadPieces pieces = splitForSoftwareRenderer(quad, 1024, 3200, c.clip);
        if (c.empty) {
            EXPECT_EQ(pieces.count(), 0);
            continue;
        }
        ASSERT_GT(pieces.count(), 0);
        EXPECT_EQ(pieces.count() > 1, c.cut);
        // Caps the number of pieces: the huge quad is 10 million pixels wide, yet only the part
        // near its 2000-pixel clip may be cut up.
        EXPECT_LT(pieces.count(), 600 * 600);
        for (int i = 0; i < pieces.count(); ++i) {
            // Pieces are stored as four consecutive corners, so piece 2 starts at index 8.
            const SDL_Vertex* p = &pieces.corners[4 * i];
            const double w = std::fabs(double(p[1].position.x) - p[0].position.x);
            const double h = std::fabs(double(p[3].position.y) - p[0].position.y);
            const double texel = std::max(p[0].tex_coord.y, p[2].tex_coord.y) * 3200.0;
            // Twice the triangle's area, times 4, times the lowest texel row must fit a signed
            // 32-bit integer. The 100-pixel quad gives 8 x 5000 x 3200 = 128 million and stays
            // whole; the 3000-pixel one would give 115.2 billion and is cut. Doubles hold these
            // products without overflow.
            ASSERT_LE(8 * (w * h / 2) * texel, 2147483647.0) << "piece " << i;
            // Every piece touches the clip's neighbourhood.
            ASSERT_LE(std::min(p[0].position.x, p[1].position.x), c.clip.x + c.clip.w + w);
            // A piece may start at most its own height past the clip's bottom edge. Only the right
            // and bottom are tested, because the quad starts at the clip's own corner in the cases
            // that get here.
            ASSERT_LE(std::min(p[0].position.y, p[3].position.y), c.clip.y + c.clip.h + h);
        }
    }
}

}  // namespace
