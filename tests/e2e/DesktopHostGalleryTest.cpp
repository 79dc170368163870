// The art gallery's view of a data pack, and when the host shows it in place of the game.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "hosts/desktop/Gallery.h"
#include "hosts/desktop/GalleryAssets.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"

namespace {

using namespace platform;

// Writes small data packs by hand into a temporary directory, then checks what loadGalleryAssets
// reports for them and what GalleryScene draws. The two text builders describe a one-frame atlas
// and a one-bone animation, and the fixture puts such texts beside pictures it paints itself. Two
// tests read the returned GalleryContents, while a third runs the scene on an offscreen renderer
// and counts coloured pixels in its screenshots. The frame and armature caches are singletons that
// outlive a test, so the fixture empties them before and after each one.
std::string atlasPlist(const std::string& texture, const std::string& frame) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>" + frame +
           "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>"
           "<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
           "key><string>" +
           texture + "</string></dict></dict></plist>";
}

// The frame argument must be a frame name from an atlas plist, not a file name: the single key at
// frame 0 displays it by that name.
std::string armatureJson(const std::string& name, const std::string& frame) {
    return R"({"format": "starfall-armature", "version": 1, "armatures": [{"name": ")" + name +
           R"(", "size": [8, 8], "bones": [{"name": "b", "z": 0}], "movements": [{"name": "Animation1",
           "frameCount": 2, "frameRate": 60, "loop": true, "tracks": {"b": [{"frame": 0, "display": ")" +
           frame + R"("}]}}]}]})";
}

class DesktopHostGallery : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        pack = tempDir();
        // The data root has to point at the new directory before anything is loaded, or names
        // would be looked up in whatever root was set before.
        FileUtils::getInstance().setDataRoot(pack);
        SpriteFrameCache::getInstance().removeAll();
        ArmatureDataManager::getInstance().removeAll();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeAll();
        ArmatureDataManager::getInstance().removeAll();
        PlatformTest::TearDown();
    }
    void writePng(const std::string& name) {
        // The picture is 8 by 8 to match the frame rectangle in atlasPlist, so the frame covers
        // all of it. Its single opaque colour is also what the screenshot test searches for.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SavePNG(surface, (pack + "/" + name).c_str()), 0);
        SDL_FreeSurface(surface);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // loader finds the whole text on disk.
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(pack + "/" + name) << text;
    }
    static bool has(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    std::string pack;
};

TEST_F(DesktopHostGallery, LoadsAtlasesAndAnimationsAndListsOnlyTheOtherPicturesAsImages) {
    // An atlas beside its texture.
    writePng("pieces.png");
    // The frame is named differently from its texture, so the lists checked below show whether a
    // name came from the atlas or from the directory.
    writeText("pieces.plist", atlasPlist("pieces.png", "piece_1.png"));
    // An animation with its picture named "<name>0", and one named as the loading list has it.
    writePng("burst0.png");
    writeText("burst0.plist", atlasPlist("burst0.png", "burst_0.png"));
    writeText("burst.ExportJson", armatureJson("burst", "burst_0.png"));
    writePng("clean.png");
    writeText("clean.plist", atlasPlist("clean.png", "clean_0.png"));
    // The animation is called cleanAnim but its picture is clean.png, without the ending 0, so
    // this covers the second way of pairing the two.
    writeText("cleanAnim.ExportJson", armatureJson("cleanAnim", "clean_0.png"));
    // A property list that is not a frame list does not make its same-named picture an atlas.
    writePng("levels.png");
    // This parses as a property list but has no frames key, so levels.png must still be listed as
    // a plain image.
    writeText("levels.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>count</key>"
              "<string>3</string></dict></plist>");
    writePng("logo.png");
    writeText("bg.jpg", "not looked into: listed by name");
    // An animation without a picture of its own is a problem, not a crash.
    writeText("lonely.ExportJson", armatureJson("lonely", "x.png"));

    // The capture has to exist before the load, since the warning counted at the end is logged
    // during it.
    LogCapture log;
    desktop::GalleryContents contents = desktop::loadGalleryAssets(pack);

    // Whole vectors are compared, so order counts: pieces was written first, yet piece_1.png comes
    // last by name. An extra entry fails too, such as an atlas texture turning up among the plain
    // images.
    EXPECT_EQ(contents.frameNames, (std::vector<std::string>{"burst_0.png", "clean_0.png", "piece_1.png"}));
    EXPECT_EQ(contents.plainImages, (std::vector<std::string>{"bg.jpg", "levels.png", "logo.png"}));
    EXPECT_TRUE(has(contents.armatureNames, "burst"));
    EXPECT_TRUE(has(contents.armatureNames, "cleanAnim"));
    EXPECT_FALSE(has(contents.armatureNames, "lonely"));
    // Stops the test here when the list is empty, because the next line indexes its first entry.
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_NE(contents.problems[0].find("lonely.ExportJson"), std::string::npos);
    EXPECT_EQ(log.count("lonely.ExportJson", LogLevel::Warning), 1);
}

TEST_F(DesktopHostGallery, AnAnimationThatReachesFarStaysInsideItsOwnCell) {
    // Declared 8 points square, like a rocket's beam its 64-point picture travels 600 points
    // across and 400 up, so the declared size says nothing of where it draws.
    writePng("beam0.png");
    writeText("beam0.plist", atlasPlist("beam0.png", "beam_0.png"));
    // The two keys are 30 frames apart at 30 frames a second, so the picture crosses in one
    // second. Scaled by 8, the 8-point frame is drawn 64 points wide.
    writeText("beam.ExportJson", R"({"format": "starfall-armature", "version": 1, "armatures": [
        {"name": "beam", "size": [8, 8], "bones": [{"name": "b", "z": 0}], "movements": [
        {"name": "Animation1", "frameCount": 31, "frameRate": 30, "loop": true, "tracks": {"b": [
            {"frame": 0, "display": "beam_0.png", "x": -300, "y": -200, "scaleX": 8, "scaleY": 8},
            {"frame": 30, "display": "beam_0.png", "x": 300, "y": 200, "scaleX": 8, "scaleY": 8}]}}]}]})");
    // Half the design size each way, so one pixel of a screenshot stands for two points.
    auto renderer = Renderer::createOffscreen(320, 568);
    ASSERT_TRUE(renderer);
    Director& director = Director::getInstance();
    director.setRenderTarget(renderer.get());
    desktop::GalleryScene* gallery = desktop::GalleryScene::create();
    ASSERT_NE(gallery, nullptr);
    ASSERT_EQ(gallery->getContents().armatureNames, std::vector<std::string>{"beam"});
    director.runWithScene(gallery);

    // Cells are 160 points wide and 180 tall, below a 44-point header: the beam's frame on
    // its own comes first, the animation second.
    const float winHeight = director.getWinSize().height;
    // Points count upwards from the bottom. With a height of 1136 the row spans 1136 - 44 - 180 =
    // 912 to 1092.
    const Rect frameCell(0, winHeight - 44 - 180, 160, 180);
    const Rect cell(160, winHeight - 44 - 180, 160, 180);
    float seconds = 0;
    // The waits add up to about 0.97 seconds, so the samples run from near the start of the path
    // to near its end, where the picture is farthest from the middle.
    for (float wait : {1 / 60.0f, 0.25f, 0.25f, 0.25f, 0.2f}) {  // across the whole one-second loop
        stepSeconds(wait);
        seconds += wait;
        renderer->beginFrame();
        director.drawScene();
        const std::string shot = pack + "/shot.png";
        ASSERT_TRUE(renderer->saveScreenshot(shot));
        SDL_Surface* loaded = IMG_Load(shot.c_str());
        ASSERT_NE(loaded, nullptr);
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha, whatever format the
        // loaded file had. The channel reads below depend on it.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        int inside = 0, outside = 0;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are stepped by pitch, which is in bytes and may be larger than four times the
            // width.
            const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const Uint8* px = row + 4 * x;
                // Keeps pixels close to the colour from writePng, red from 188 to 212 for example,
                // and skips the rest of the gallery's drawing.
                if (std::abs(px[0] - 200) > 12 || std::abs(px[1] - 100) > 12 || std::abs(px[2] - 50) > 12)
                    continue;
                // Image rows run down from the top, so y is flipped before doubling. Pixel (100,
                // 50) of 568 rows becomes point (200, 1036), inside the animation's cell.
                const Vec2 point(x * 2.0f, (rgba->h - y) * 2.0f);
                // The still frame in the first cell has the same colour and would otherwise be
                // counted as spill.
                if (frameCell.containsPoint(point)) continue;
                (cell.containsPoint(point) ? inside : outside) += 1;
            }
        }
        SDL_FreeSurface(rgba);
        // Without this check, an animation that was not drawn at all would pass the test for
        // spilling.
        EXPECT_GT(inside, 4) << "at " << seconds << " s the animation shows in its cell";
        EXPECT_EQ(outside, 0) << "at " << seconds << " s the animation spills out of its cell";
    }
    // The director was given a raw pointer, and the renderer is destroyed when this test returns,
    // so the pointer is taken back first.
    director.setRenderTarget(nullptr);
}

// The directory is never created, so the load has to return normally with empty lists and one
// problem that says why.
TEST_F(DesktopHostGallery, AMissingPackIsReportedAndShowsNothing) {
    LogCapture log;
    desktop::GalleryContents contents = desktop::loadGalleryAssets(pack + "/nowhere");
    EXPECT_TRUE(contents.frameNames.empty());
    EXPECT_TRUE(contents.plainImages.empty());
    ASSERT_EQ(contents.problems.size(), 1u);
    EXPECT_NE(contents.problems[0].find("cannot list the data pack"), std::string::npos);
}

}  // namespace
