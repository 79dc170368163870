// High-density pictures: on an output of more than 1.5 pixels per point the renderer draws a
// texture's twin of twice the pixels from the "2x" folder beside it, at the doubled frame
// rectangle, while sprites keep the sizes of the plain picture.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SharpTwins.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"

namespace {

using namespace platform;

const Color4B kPlain(230, 20, 20, 255);   // what the plain pictures show
const Color4B kSharp(20, 20, 230, 255);   // what their twins show
const Color4B kAround(20, 200, 20, 255);  // an atlas's pixels outside its frame

// A w × h picture of `around` with the square [inset, w - inset) each way in `inside`.
bool savePicture(const std::string& path, int w, int h, int inset, Color4B inside, Color4B around) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, around.r, around.g, around.b, around.a));
    SDL_Rect square{inset, inset, w - 2 * inset, h - 2 * inset};
    SDL_FillRect(surface, &square, SDL_MapRGBA(surface->format, inside.r, inside.g, inside.b, inside.a));
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

// One 8 × 8 frame in the middle of a 24 × 24 sheet.
const char* kSheetPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>middle.png</key><dict>
      <key>frame</key><string>{{8,8},{8,8}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{8,8}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>sheet.png</string>
  </dict>
</dict></plist>
)";

class SharpTwinsTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dir = tempDir();
        std::filesystem::create_directories(dir + "/2x");
        ASSERT_TRUE(savePicture(dir + "/pic.png", 8, 8, 0, kPlain, kPlain));
        ASSERT_TRUE(savePicture(dir + "/2x/pic.png", 16, 16, 0, kSharp, kSharp));
        // The twin's frame is at (16, 16): drawn at the plain rectangle it would show green.
        ASSERT_TRUE(savePicture(dir + "/sheet.png", 24, 24, 8, kPlain, kAround));
        ASSERT_TRUE(savePicture(dir + "/2x/sheet.png", 48, 48, 16, kSharp, kAround));
        std::ofstream(dir + "/sheet.plist") << kSheetPlist;
        // A twin that is not exactly double is not used.
        ASSERT_TRUE(savePicture(dir + "/odd.png", 8, 8, 0, kPlain, kPlain));
        ASSERT_TRUE(savePicture(dir + "/2x/odd.png", 12, 12, 0, kSharp, kSharp));
        ASSERT_TRUE(savePicture(dir + "/alone.png", 8, 8, 0, kPlain, kPlain));
        SpriteFrameCache::getInstance().removeAll();
        ASSERT_EQ(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile(dir + "/sheet.plist", dir + "/sheet.png"),
            1);
    }

    void TearDown() override {
        Director::getInstance().setRenderTarget(nullptr);
        SpriteFrameCache::getInstance().removeAll();
        PlatformTest::TearDown();
        renderer.reset();
    }

    // A 640 × 1136-point scene drawn at `pixelsPerPoint`, with the four pictures side by side.
    void drawAt(float pixelsPerPoint) {
        Director::getInstance().setRenderTarget(nullptr);
        renderer = Renderer::createOffscreen(static_cast<int>(640 * pixelsPerPoint),
                                             static_cast<int>(1136 * pixelsPerPoint));
        ASSERT_TRUE(renderer);
        Director::getInstance().setRenderTarget(renderer.get());
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -100);
        sprites[0] = Sprite::create(dir + "/pic.png");
        sprites[1] = Sprite::createWithSpriteFrameName("middle.png");
        sprites[2] = Sprite::create(dir + "/odd.png");
        sprites[3] = Sprite::create(dir + "/alone.png");
        for (int i = 0; i < 4; ++i) {
            sprites[i]->setPosition(Vec2(80 + 160 * i, 568));
            sprites[i]->setScale(8);  // 64 points
            scene->addChild(sprites[i]);
        }
        Director::getInstance().runWithScene(scene);
        stepFrames(1);
        renderer->beginFrame();
        Director::getInstance().drawScene();
        ASSERT_TRUE(renderer->saveScreenshot(dir + "/shot.png"));
        SDL_Surface* loaded = IMG_Load((dir + "/shot.png").c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        for (int i = 0; i < 4; ++i) {
            // Centre and 30 points in from each side: the whole picture, not just its middle.
            for (int k = 0; k < 3; ++k) {
                const float px = (80 + 160 * i + (k - 1) * 30) * pixelsPerPoint;
                const float py = (1136 - 568 + (k - 1) * 30) * pixelsPerPoint;
                const Uint32 pixel =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) +
                                                    static_cast<int>(py) * rgba->pitch)[static_cast<int>(px)];
                SDL_GetRGBA(pixel, rgba->format, &seen[i][k].r, &seen[i][k].g, &seen[i][k].b, &seen[i][k].a);
            }
        }
        SDL_FreeSurface(rgba);
    }

    static bool near(Color4B a, Color4B b) {
        return std::abs(a.r - b.r) <= 10 && std::abs(a.g - b.g) <= 10 && std::abs(a.b - b.b) <= 10;
    }
    void expectColour(int sprite, Color4B expected, const char* what) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(near(seen[sprite][k], expected))
                << what << ", probe " << k << ": " << int(seen[sprite][k].r) << "," << int(seen[sprite][k].g)
                << "," << int(seen[sprite][k].b);
        }
    }

    std::string dir;
    std::unique_ptr<Renderer> renderer;
    Sprite* sprites[4] = {};
    Color4B seen[4][3];
};

TEST_F(SharpTwinsTest, TwinPathsAreTheTwoXFolderBesideThePicture) {
    EXPECT_EQ(sharpTwinPath("/data/map_1.jpg"), "/data/2x/map_1.jpg");
    EXPECT_EQ(sharpTwinPath("pic.png"), "2x/pic.png");
    EXPECT_EQ(plainPathOfSharpTwin("/data/2x/ItemRes.png"), "/data/ItemRes.png");
    EXPECT_EQ(plainPathOfSharpTwin("/data/ItemRes.png"), "");
    EXPECT_EQ(plainPathOfSharpTwin("/data/2x/icons/a.png"), "");
}

TEST_F(SharpTwinsTest, AtTwoPixelsPerPointTheTwinsAreDrawnAtTheSameSizes) {
    LogCapture log;
    drawAt(2);
    EXPECT_EQ(renderer->textureFileFor(dir + "/pic.png"), dir + "/2x/pic.png");
    expectColour(0, kSharp, "plain picture's twin");
    expectColour(1, kSharp, "atlas frame from the twin at the doubled rectangle");
    expectColour(2, kPlain, "a twin that is not double the size");
    expectColour(3, kPlain, "a picture without a twin");
    EXPECT_EQ(log.count("odd.png", LogLevel::Error), 1);
    for (Sprite* sprite : sprites) {
        EXPECT_EQ(sprite->getContentSize().width, 8);
        EXPECT_EQ(sprite->getContentSize().height, 8);
    }
}

TEST_F(SharpTwinsTest, AtOneAndAHalfPixelsPerPointOrLessThePlainPicturesAreDrawn) {
    for (float pixelsPerPoint : {1.0f, 1.5f}) {
        drawAt(pixelsPerPoint);
        EXPECT_EQ(renderer->textureFileFor(dir + "/pic.png"), dir + "/pic.png");
        for (int i = 0; i < 4; ++i) expectColour(i, kPlain, "plain");
    }
}

TEST_F(SharpTwinsTest, AnAtlasTwinStaysLoadedLikeItsAtlas) {
    drawAt(2);
    renderer->setTextureIdleFrames(5);
    for (Sprite* sprite : sprites) sprite->setVisible(false);
    for (int i = 0; i < 200; ++i) {  // past a sweep of idle textures
        renderer->beginFrame();
        Director::getInstance().drawScene();
    }
    EXPECT_EQ(renderer->loadedTextureCount(), 1u) << "the sheet's twin stays, the plain pictures go";
}

}  // namespace
