/*
 * Runs armatures from description file to drawn quads, and checks the events their movements
 * report on the way. The fixture writes a frame list, a picture header and an animation
 * description to a temporary directory, loads them into the shared caches and starts a scene.
 * Tests then add an armature, play a movement and step the director frame by frame. Events go into
 * a journal stamped with the director's frame count, so a single comparison covers kind, order and
 * timing. The caches are singletons and are emptied on both sides of a test.
 */
#include <string>
#include <vector>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"
#include "support/TestFiles.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

// Two unrotated 20 by 20 frames side by side, the second starting at x = 20. Their names must
// match the "display" values in kAnimation, which is how a bone's key picks its picture.
const char* kFrames = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>burst_0.png</key><dict>
      <key>frame</key><string>{{0,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string>
    </dict>
    <key>burst_1.png</key><dict>
      <key>frame</key><string>{{20,0},{20,20}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{20,20}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>burst.png</string></dict>
</dict></plist>)";

// Two armatures: a 0.4 s burst that plays once, and a 0.2 s loop.
const char* kAnimation = R"({
  "format": "starfall-armature", "version": 1,
  "armatures": [
    { "name": "burst", "size": [100, 100],
      "bones": [ { "name": "top", "z": 1 }, { "name": "core", "z": 0 } ],
      "movements": [
        { "name": "Animation1", "frameCount": 24, "frameRate": 60, "loop": false,
          "tracks": {
            "core": [ { "frame": 0, "display": "burst_0.png", "x": 0, "y": 0, "scaleX": 1, "scaleY": 1 },
                      { "frame": 12, "display": "burst_1.png", "x": 30, "scaleX": 2, "scaleY": 2 },
                      { "frame": 23, "display": "" } ],
            "top": [ { "frame": 0, "display": "burst_1.png", "y": 40, "opacity": 128 } ] } } ] },
    { "name": "spin", "size": [10, 10], "bones": [],
      "movements": [ { "name": "Animation1", "frameCount": 12, "frameRate": 60, "loop": true, "tracks": {} } ] }
  ]
})";

using Journal = std::vector<std::string>;

// Gives the first word of a journal line. There is no default case, so a value outside the three
// named ones falls through to "?" and shows up in a failed comparison.
const char* typeName(MovementEventType type) {
    switch (type) {
        case MovementEventType::START:
            return "start";
        case MovementEventType::COMPLETE:
            return "complete";
        case MovementEventType::LOOP_COMPLETE:
            return "loop";
    }
    return "?";
}

class Armatures : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Emptied before loading as well, so that nothing from an earlier test can stand in for
        // what this load should provide.
        ArmatureDataManager::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        testing_support::writeTextFile(tempDir(), "burst.plist", kFrames);
        // 64 by 32 is large enough for both frames, which together reach x = 40 and y = 20.
        testing_support::writePngHeader(tempDir(), "burst.png", 64, 32);
        testing_support::writeTextFile(tempDir(), "burstAnim.ExportJson", kAnimation);
        FileUtils::getInstance().setDataRoot(tempDir());
        // Comes after the three files are written and the data root is set, since it reads them by
        // bare name. The result is kept for a test to assert.
        loaded = ArmatureDataManager::getInstance().addArmatureFileInfo("burst.png", "burst.plist",
                                                                        "burstAnim.ExportJson");
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        ArmatureDataManager::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        PlatformTest::TearDown();
    }
    // Hooks up the journal before the caller can play anything, so the start event is caught too.
    // A line reads "complete Animation1 @24": kind, movement, director frame. The callback holds
    // the fixture's `this`, so it must not fire once the fixture is gone.
    Armature* addArmature(const std::string& name) {
        Armature* armature = Armature::create(name);
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                journal.push_back(std::string(typeName(type)) + " " + id + " @" +
                                  std::to_string(Director::getInstance().getTotalFrames()));
            });
        scene->addChild(armature);
        return armature;
    }
    bool loaded = false;
    Scene* scene = nullptr;
    Journal journal;
};

}  // namespace

// 24 frames at 60 per second make 0.4 s. play() itself reports nothing; the start comes with frame
// 1 and the end with frame 24. The remaining 16 of the 40 steps add no event, and the index rests
// on 23, the last of 24 counted from zero.
TEST_F(Armatures, AOnceMovementStartsOnTheNextFrameAndCompletesAtItsLength) {
    ASSERT_TRUE(loaded);
    Armature* burst = addArmature("burst");
    EXPECT_EQ(burst->getContentSize(), Size(100, 100));
    EXPECT_NEAR(burst->getAnimation()->getMovementDuration("Animation1"), 0.4f, 1e-6);
    burst->getAnimation()->play("Animation1");
    stepFrames(40);
    EXPECT_EQ(journal, (Journal{"start Animation1 @1", "complete Animation1 @24"}));
    EXPECT_TRUE(burst->getAnimation()->isComplete());
    EXPECT_EQ(burst->getAnimation()->getCurrentFrameIndex(), 23);
}

// The movement is 12 frames long, so rounds end at frames 12, 24 and 36. A round's end is reported
// as a loop, with no new start event and no completion.
TEST_F(Armatures, ALoopingMovementReportsEachRound) {
    Armature* spin = addArmature("spin");
    spin->getAnimation()->play("Animation1");
    stepFrames(36);
    EXPECT_EQ(journal, (Journal{"start Animation1 @1", "loop Animation1 @12", "loop Animation1 @24",
                                "loop Animation1 @36"}));
    EXPECT_TRUE(spin->getAnimation()->isPlaying());
    // Played with loop 0 it plays once.
    journal.clear();
    // The last argument, 0, overrides the file's "loop": true. Starting after frame 36, the
    // movement begins at 37 and completes at 36 + 12 = 48.
    spin->getAnimation()->play("Animation1", -1, 0);
    stepFrames(20);
    EXPECT_EQ(journal, (Journal{"start Animation1 @37", "complete Animation1 @48"}));
}

// Code that waits for COMPLETE must not hang on a misspelt name. An unknown armature still yields
// an object that can play, and an unknown movement reports start and completion together in the
// next frame. The journal shows the ghost first because it was added and played first.
TEST_F(Armatures, UnknownNamesAreLoggedOnceAndStillEnd) {
    LogCapture capture;
    Armature* ghost = addArmature("ghost");
    EXPECT_TRUE(ghost->isEmpty());
    EXPECT_EQ(capture.count("ghost", LogLevel::Error), 1);
    ghost->getAnimation()->play("Animation1");
    Armature* burst = addArmature("burst");
    burst->getAnimation()->play("Nothing");
    EXPECT_EQ(capture.count("Nothing", LogLevel::Error), 1);
    stepFrames(3);
    EXPECT_EQ(journal, (Journal{"start Animation1 @1", "complete Animation1 @1", "start Nothing @1",
                                "complete Nothing @1"}));
}

// The cases go from text that is not JSON to well-formed JSON with a wrong structure, order or
// type. All must end the same way: false, and one error however much is wrong, as in the last case
// with its three bad members.
TEST_F(Armatures, MalformedDescriptionsAreOneErrorAndLoadNothing) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"not json", "{ nope"},
        {"no armatures", R"({"format": "starfall-armature"})"},
        {"wrong format", R"({"format": "other", "armatures": []})"},
        {"movement not an object", R"({"armatures": [{"name": "x", "movements": [3]}]})"},
        {"keys out of order",
         R"({"armatures": [{"name": "x", "movements": [{"name": "m", "tracks": {"b": [{"frame": 5}, {"frame": 2}]}}]}]})"},
        {"wrong types",
         R"({"armatures": [{"name": "x", "movements": [{"name": 7, "frameCount": "many", "tracks": {"b": 1}}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string("bad_") + std::to_string(&c - cases) + ".ExportJson";
        testing_support::writeTextFile(tempDir(), file, c.text);
        LogCapture capture;
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo("", "", file));
        // Counting by file name also requires the message to say which file was bad.
        EXPECT_EQ(capture.count(file, LogLevel::Error), 1);
        // The last three cases do name an armature "x", so here a bad movement must drop the whole
        // armature and not just itself.
        EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("x"), nullptr);
    }
}

// The file lists "top" before "core", so the expected order can only come from the z values 0 and
// 1.
TEST_F(Armatures, BonesDrawInZOrderWithInterpolatedTransforms) {
    Armature* burst = addArmature("burst");
    burst->setPosition(200, 200);  // the armature's origin (its centre) is at (200, 200)
    burst->getAnimation()->play("Animation1");
    stepFrames(6);  // 6 frames of time since play: frame 6 of 24, halfway to key 12
    testing_support::RecordingTarget target;
    // The identity transform and full opacity, 255, leave positions and alpha unscaled, so the
    // quads can be compared with the file's numbers directly.
    scene->visit(target, AffineTransform::identity(), 255);
    // Has to be an ASSERT, because the lines below index both draws.
    ASSERT_EQ(target.draws.size(), 2u);
    // "core" (z 0) first: x halfway to 30, scale halfway to 2 → a 30-point picture at (215, 200).
    const auto& core = target.draws[0];
    // Frame 6 of 12 gives x = 15 and scale 1.5, so 20 points become 30 and the edges lie 15 from
    // the centre.
    EXPECT_NEAR(core.quad.bl.x, 215 - 15, 1e-3);
    EXPECT_NEAR(core.quad.tr.y, 200 + 15, 1e-3);
    EXPECT_EQ(core.colour.a, 255);
    const auto& top = target.draws[1];
    // With its single key "top" holds y = 40: centre 200 + 40, edges 10 away as its scale stays 1.
    EXPECT_NEAR(top.quad.bl.y, 240 - 10, 1e-3);
    EXPECT_EQ(top.colour.a, 128);
}

// The handler runs while the armature is reporting its own event, so restarting or releasing it
// there must not upset the update in progress. Two runs of 24 frames fit in the 60 steps. After
// them `burst` must not be used, as removal dropped the scene's hold on it.
TEST_F(Armatures, AHandlerMayRemoveTheArmatureOrPlayAgain) {
    Armature* burst = addArmature("burst");
    Director::getInstance().step(0);  // the scene is the only owner
    int completions = 0;
    burst->getAnimation()->setMovementEventCallFunc(
        [&](Armature* a, MovementEventType type, const std::string&) {
            if (type != MovementEventType::COMPLETE) return;
            if (++completions == 1)
                a->getAnimation()->play("Animation1");
            else
                a->removeFromParent();
        });
    burst->getAnimation()->play("Animation1");
    stepFrames(60);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// The armature is created first, then its data is loaded again and finally removed from the
// manager. It must still play to the end: 30 steps cover the 24 frames, giving one start and one
// completion.
TEST_F(Armatures, LoadingTheSameFileTwiceKeepsArmaturesWorking) {
    Armature* burst = addArmature("burst");
    EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("burst.png", "burst.plist",
                                                                       "burstAnim.ExportJson"));
    ArmatureDataManager::getInstance().removeAll();  // the armature keeps its own hold on the data
    burst->getAnimation()->play("Animation1");
    stepFrames(30);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(ArmatureDataManager::getInstance().armatureNames().size(), 0u);
}
