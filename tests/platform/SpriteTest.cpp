/*
 * Checks how frame lists become cached sprite frames, and how sprites size, place and draw
 * themselves from them. Each test starts with an emptied SpriteFrameCache and a small atlas that
 * the fixture writes to a temporary folder and loads by bare name through FileUtils. Sprites and
 * ResolvedFrame then look frames up by name in that shared cache, so the load has to come before
 * them. Drawing is judged by the quads a RecordingTarget collects, and failures by the messages a
 * LogCapture counts.
 */
#include <string>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"
#include "support/TestFiles.h"

using namespace platform;
using testing_support::PlatformTest;
using testing_support::RecordingTarget;

namespace {

// The four entries cover different forms of a frame. plain.png fills its 64 by 32 picture,
// trimmed.png is a rotated 20 by 10 part of a 40 by 30 picture, and format3.png uses the other set
// of key names although the metadata says format 2. The frame of broken.png can't be parsed.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>plain.png</key><dict>
      <key>frame</key><string>{{2,2},{64,32}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{64,32}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{70,2},{20,10}}</string>
      <key>offset</key><string>{5,-3}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{40,30}</string>
    </dict>
    <key>format3.png</key><dict>
      <key>textureRect</key><string>{{0,40},{8,8}}</string>
      <key>spriteOffset</key><string>{0,0}</string>
      <key>textureRotated</key><false/>
      <key>spriteSourceSize</key><string>{8,8}</string>
    </dict>
    <key>broken.png</key><dict>
      <key>frame</key><string>nonsense</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas.png</string>
  </dict>
</dict></plist>)";

class Sprites : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SpriteFrameCache::getInstance().removeAll();
        testing_support::writeTextFile(tempDir(), "atlas.plist", kAtlas);
        testing_support::writePngHeader(tempDir(), "atlas.png", 128, 64);
        // The data root has to point at the temporary folder before the load below, because the
        // list is asked for by its bare name.
        FileUtils::getInstance().setDataRoot(tempDir());
        // Lives to the end of SetUp and so covers the load. A capture made inside a test starts
        // after it and doesn't count messages from here.
        LogCapture quiet;
        added = SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas.plist");
    }
    void TearDown() override {
        // The cache is a singleton, so frames left in it would still answer lookups in later
        // tests.
        SpriteFrameCache::getInstance().removeAll();
        PlatformTest::TearDown();
    }
    int added = 0;
};

}  // namespace

TEST_F(Sprites, FrameListsGiveRectanglesOffsetsRotationAndOriginalSizes) {
    EXPECT_EQ(added, 3);  // the broken entry is skipped
    SpriteFrame* trimmed = SpriteFrameCache::getInstance().getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    // The rectangle keeps the width and height as the list writes them, 20 by 10. They are not
    // swapped, although the entry is rotated.
    EXPECT_TRUE(trimmed->getRect().equals(Rect(70, 2, 20, 10)));
    EXPECT_TRUE(trimmed->isRotated());
    EXPECT_EQ(trimmed->getOffset(), Vec2(5, -3));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(40, 30));
    // The metadata names only atlas.png; the frame carries the full path.
    EXPECT_EQ(trimmed->getTextureFile(), tempDir() + "/atlas.png");
    ASSERT_NE(SpriteFrameCache::getInstance().getSpriteFrameByName("format3.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("format3.png")->getOriginalSize(),
              Size(8, 8));
}

TEST_F(Sprites, ASpriteIsTheSizeOfItsOriginalPictureAndDrawsTheTrimmedPartInPlace) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 100);
    RecordingTarget target;
    sprite->visit(target, AffineTransform::identity(), 255);
    ASSERT_EQ(target.draws.size(), 1u);
    // Original box: 80..120 × 85..115; the trimmed 20 × 10 centred 5 right and 3 down.
    const Quad& q = target.draws[0].quad;
    // The centre is (100 + 5, 100 - 3) = (105, 97). Half of 20 by 10 on each side of it gives
    // 95..115 by 92..102.
    EXPECT_EQ(q.bl, Vec2(95, 92));
    EXPECT_EQ(q.tr, Vec2(115, 102));
    // Flipped: mirrored inside the box, so the picture's left corner is drawn on the right.
    target.draws.clear();
    sprite->setFlippedX(true);
    sprite->visit(target, AffineTransform::identity(), 255);
    // The offset is mirrored too: the centre moves from x 105 to 95, so the picture covers
    // 85..105. The left corners now carry the larger x, while y stays the same.
    EXPECT_EQ(target.draws[0].quad.bl, Vec2(105, 92));
    EXPECT_EQ(target.draws[0].quad.br, Vec2(85, 92));
}

TEST_F(Sprites, AMissingFrameIsLoggedOncePerNameAndDrawsNothing) {
    LogCapture capture;
    Sprite* first = Sprite::createWithSpriteFrameName("nowhere.png");
    Sprite* second = Sprite::createWithSpriteFrameName("nowhere.png");
    Sprite* third = Sprite::createWithSpriteFrameName("elsewhere.png");
    // Two sprites asked for nowhere.png, but only the first miss is reported. A different name
    // gets a report of its own.
    EXPECT_EQ(capture.count("nowhere.png", LogLevel::Error), 1);
    EXPECT_EQ(capture.count("elsewhere.png", LogLevel::Error), 1);
    for (Sprite* s : {first, second, third}) {
        // A miss still gives a sprite that can be used: it isn't null, has size zero and keeps the
        // name it was asked for.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_FALSE(s->hasPicture());
        EXPECT_EQ(s->getPictureName().empty(), false);
    }
    RecordingTarget target;
    first->visit(target, AffineTransform::identity(), 255);
    EXPECT_TRUE(target.draws.empty());
}

TEST_F(Sprites, PlainImagesTakeTheirSizeFromTheFileAndChangingPictureKeepsPlacement) {
    testing_support::writePngHeader(tempDir(), "bg.png", 640, 1136);
    Sprite* sprite = Sprite::create("bg.png");
    // bg.png is not in the atlas, so this size can only come from the image written above.
    EXPECT_EQ(sprite->getContentSize(), Size(640, 1136));
    sprite->setPosition(320, 568);
    sprite->setScale(0.5f);
    // The name is found in the frame cache this time. The size follows the new picture, while
    // position and scale belong to the sprite and must survive the change.
    sprite->setSpriteFrame("plain.png");
    EXPECT_EQ(sprite->getContentSize(), Size(64, 32));
    EXPECT_EQ(sprite->getPosition(), Vec2(320, 568));
    EXPECT_EQ(sprite->getScale(), 0.5f);
    EXPECT_EQ(sprite->getPictureName(), "plain.png");
}

TEST_F(Sprites, BadFrameListsAreOneErrorAndAddNothing) {
    // This list breaks off in the middle, and absent.plist below is never written. Both fail
    // alike: 0 frames and one error that names the file.
    testing_support::writeTextFile(tempDir(), "bad.plist", "<plist><dict><key>frames</key>");
    LogCapture capture;
    EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("bad.plist"), 0);
    EXPECT_EQ(SpriteFrameCache::getInstance().addSpriteFramesWithFile("absent.plist"), 0);
    EXPECT_EQ(capture.count("bad.plist", LogLevel::Error), 1);
    EXPECT_EQ(capture.count("absent.plist", LogLevel::Error), 1);
}

TEST_F(Sprites, AResolvedFrameFollowsTheCacheAcrossChanges) {
    LogCapture capture;
    ResolvedFrame picture("later.png");
    EXPECT_EQ(picture.get(), nullptr);
    EXPECT_EQ(picture.get(), nullptr);
    EXPECT_EQ(capture.count("later.png", LogLevel::Error), 1);  // one lookup, one report

    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("plain.png");
    ASSERT_NE(frame, nullptr);
    // The same frame object is stored under a second name. The miss remembered by picture must not
    // outlast this change to the cache.
    SpriteFrameCache::getInstance().addSpriteFrame(frame, "later.png");
    EXPECT_EQ(picture.get(), frame) << "an added frame is found after a miss";

    Sprite* sprite = Sprite::create();
    // The sprite reports the name passed here, later.png, and not plain.png, under which the frame
    // was loaded.
    sprite->setSpriteFrame(picture.get(), picture.name);
    EXPECT_EQ(sprite->getPictureName(), "later.png");
    EXPECT_EQ(sprite->getContentSize(), frame->getOriginalSize());

    // frame is a plain pointer to an object from the cache, so it is no longer used once the cache
    // is emptied.
    SpriteFrameCache::getInstance().removeAll();
    EXPECT_EQ(picture.get(), nullptr) << "a cleared cache is not answered from memory";
}
