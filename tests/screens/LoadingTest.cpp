// The loading screen (logo, shared assets, the next screen, the start-up advertisement) and
// the overlay that hides a level while it builds.
#include "dialogs/LoadingSpri.h"
#include "meta/UILoadingLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameScreens.h"
#include "base/SceneFlow.h"
#include "base/UIScene.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"
#include "support/game/RecordingHost.h"
#include "support/game/StopGame.h"

namespace {

namespace fs = std::filesystem;
using platform::Director;
using platform::Vec2;

class LoadingTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        installSceneFlow();
        m_host = testing_support::installRecordingHost();
    }
    void TearDown() override {
        testing_support::stopGameAndForgetAssets();
        platform::Host::set(nullptr);
        PlatformTest::TearDown();
    }

    // Runs the loading screen as the game does, with a marked scene as the screen after it.
    void startLoadingScreen() {
        // The factory stores the scene it makes, so next stays null until the flow asks for the
        // first screen. Tests use that to tell whether the change of screen has happened.
        flow::setFirstScreen([this]() -> platform::Scene* {
            next = UIScene::create();
            return next;
        });
        loadingScene = UILoadingLayer::createScene();
        ASSERT_NE(loadingScene, nullptr);
        Director::getInstance().runWithScene(loadingScene);
    }
    // Found by type among the scene's direct children; null when there is none. Call
    // startLoadingScreen first, because loadingScene is null before it.
    UILoadingLayer* loadingLayer() const {
        for (platform::Node* child : loadingScene->getChildren()) {
            if (auto* layer = dynamic_cast<UILoadingLayer*>(child)) return layer;
        }
        return nullptr;
    }
    // An overlay on a running scene, as the level screen shows it.
    LoadingSpri* showOverlay() {
        // These tests never run the loading screen, so the shared assets are loaded here directly,
        // before the overlay asks for its pictures.
        UILoadingLayer::runResourceTick();
        platform::Scene* scene = platform::Scene::create();
        Director::getInstance().runWithScene(scene);
        LoadingSpri* overlay = LoadingSpri::create(true);
        // The high order keeps the overlay above nodes added later, such as the button at order 0
        // in the touch test.
        scene->addChild(overlay, 1000000);
        // A frame of no duration: the star must still be at its starting point and the shade at
        // opacity 0 when the test begins to count time.
        stepFrames(1, 0);
        return overlay;
    }

    testing_support::RecordingHost* m_host = nullptr;
    platform::Scene* loadingScene = nullptr;
    platform::Scene* next = nullptr;
};

// Width and height are checked separately because the two scale factors may differ; a picture
// fitted with one factor would miss one of the two sizes.
TEST_F(LoadingTest, TheLogoFillsTheWindowAndItsTextGrowsIn) {
    startLoadingScreen();
    stepFrames(1);
    UILoadingLayer* layer = loadingLayer();
    ASSERT_NE(layer, nullptr);
    platform::Sprite* logo = layer->getLogo();
    ASSERT_NE(logo, nullptr);
    const platform::Size picture = logo->getContentSize();
    ASSERT_GT(picture.width, 0);
    EXPECT_FLOAT_EQ(picture.width * logo->getScaleX(), 640);
    EXPECT_FLOAT_EQ(picture.height * logo->getScaleY(), 1136) << "stretched, not fitted, on a tall window";
    EXPECT_EQ(logo->getPosition(), Vec2(320, 568));

    // The count is asserted before front(), which is undefined on an empty list.
    ASSERT_EQ(logo->getChildren().size(), 1u);
    platform::Node* text = logo->getChildren().front();
    // A child's position is in the logo's own unscaled space, so the centre is half the content
    // size and not 320, 568.
    EXPECT_EQ(text->getPosition(), Vec2(picture.width / 2, picture.height / 2));
    // One frame of growth has already run, so the scale is near 0 but need not be exactly 0.
    EXPECT_LT(text->getScale(), 0.1f);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(text->getScale(), 1);
}

// Time is sampled 0.05 s to either side of each moment: 0.55 and 0.65 around the load at 0.6, then
// 0.65 and 0.75 around the change at 0.7. Rounding in the frame steps therefore cannot tip a
// check.
TEST_F(LoadingTest, AssetsLoadAtSixTenthsAndTheNextScreenFollowsAfterSevenTenths) {
    auto& frames = platform::SpriteFrameCache::getInstance();
    startLoadingScreen();
    ASSERT_EQ(audio().count("playBackgroundMusic"), 1);
    // The assertion above guarantees a recorded call, so back() is valid; it also shows that the
    // music was the latest audio call.
    EXPECT_EQ(audio().calls().back().file, "bg_music.mp3");
    EXPECT_TRUE(audio().calls().back().loop);

    stepSeconds(0.55f);
    EXPECT_FALSE(frames.hasSpriteFrame("kong.png"));
    stepSeconds(0.1f);  // 0.65 s
    EXPECT_TRUE(frames.hasSpriteFrame("kong.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("shop_bg_center.png")) << "the gift atlas";
    EXPECT_NE(platform::ArmatureDataManager::getInstance().getArmatureData("hecheng1_1"), nullptr)
        << "the last animation of the list";
    // Loading is done by now, but the scene must not have changed yet: the two steps are separate
    // moments.
    EXPECT_EQ(Director::getInstance().getRunningScene(), loadingScene);

    stepSeconds(0.1f);  // 0.75 s
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
}

TEST_F(LoadingTest, TheFirstStartShowsNoAdvertisementAndEveryLaterStartAsksForOne) {
    startLoadingScreen();
    stepSeconds(1);
    // The streamed message is evaluated only when the check fails, that is when the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(m_host->calls.empty()) << m_host->calls.front();
    EXPECT_TRUE(EManual::getInstance()->m_bFirstInGame);
    EXPECT_TRUE(platform::KeyValueStore::getInstance().getBoolForKey("FirstInGame", false));

    // The next start of the game: the profile is read again from the store.
    Director::reset();
    // Objects still waiting in the pool are released after the director is reset and before the
    // second start builds its own.
    platform::AutoreleasePool::instance().clear();
    // Destroying the profile forces the next getInstance to build a new one. The key-value store
    // is left alone, so the FirstInGame flag written by the first start is what the second start
    // finds.
    EManual::destroyInstance();
    // The reset director needs its window and design size again. With the width fixed the scale is
    // 640 / 640 = 1, so the visible height is 1136 / 1 = 1136, not the 960 of the design.
    Director::getInstance().setView(platform::View::create("test", platform::Size(640, 1136)));
    Director::getInstance().setDesignResolutionSize(640, 960, platform::ResolutionPolicy::FIXED_WIDTH);
    startLoadingScreen();
    stepSeconds(1);
    // The recorder is not cleared between the starts, so one entry in total means that the first
    // start added none.
    EXPECT_EQ(m_host->calls, std::vector<std::string>{"Advertisement(1)"});
}

TEST_F(LoadingTest, AMissingAtlasOrAnimationIsOneLineByNameAndStartUpGoesOn) {
    // The pack without one atlas's frame list and one animation's description.
    const std::string pack = tempDir() + "/pack";
    fs::create_directories(pack);
    // The listing is not recursive: a subfolder is linked as one entry. Links leave the real data
    // directory untouched while two names are missing from the copy.
    for (const auto& entry : fs::directory_iterator(testing_support::dataDir())) {
        const std::string name = entry.path().filename().string();
        if (name == "gift.plist" || name == "xzgq.ExportJson") continue;
        fs::create_symlink(entry.path(), pack + "/" + name);
    }
    // The root must change before the loading screen starts, since the assets are read during its
    // run.
    platform::FileUtils::getInstance().setDataRoot(pack);

    platform::LogCapture log;
    startLoadingScreen();
    stepSeconds(1);
    EXPECT_EQ(log.count("gift.plist"), 1);
    EXPECT_EQ(log.count("xzgq.ExportJson"), 1);
    // One error for each left-out file makes two, so a third error from any other asset would fail
    // here.
    EXPECT_EQ(log.count("", platform::LogLevel::Error), 2) << "nothing else went wrong";

    auto& frames = platform::SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames.hasSpriteFrame("shop_bg_center.png"));
    EXPECT_TRUE(frames.hasSpriteFrame("kong.png")) << "the atlases before it";
    EXPECT_NE(platform::ArmatureDataManager::getInstance().getArmatureData("hecheng1_1"), nullptr)
        << "the animations after it";
    EXPECT_EQ(Director::getInstance().getRunningScene(), next) << "start-up went on";
}

TEST_F(LoadingTest, OverlayPicturesStandWhereTheWindowHeightPutsThem) {
    LoadingSpri* overlay = showOverlay();
    ASSERT_NE(overlay->getTipPic(), nullptr);
    EXPECT_EQ(overlay->getLoadingPic()->getPosition(), Vec2(320, 568));
    EXPECT_EQ(overlay->getTipPic()->getPosition().x, 320);
    EXPECT_NEAR(overlay->getTipPic()->getPosition().y, 1136.0 * 250 / 960, 1e-3);  // ≈ 295.8
    const std::string& tip = overlay->getTipPic()->getPictureName();
    EXPECT_EQ(tip.rfind("rand_loading", 0), 0u) << tip;
    EXPECT_TRUE(overlay->getTipPic()->hasPicture());
    EXPECT_EQ(overlay->getShade()->getContentSize(), platform::Size(640, 1136));
    EXPECT_EQ(overlay->getShade()->getOpacity(), 0);
}

TEST_F(LoadingTest, TheTipIsAboutWhatTheLevelBrings) {
    EGameData* level = EGameData::getInstance();
    const struct {
        const char* what;
        std::function<void(EGameData&)> make;
        long random;
        int tip;
    } cases[] = {
        {"colours only, an even draw", [](EGameData&) {}, 4, 1},
        {"colours only, an odd draw", [](EGameData&) {}, 7, 2},
        {"an ice target", [](EGameData& d) { d.m_mapTarget[8] = 5; }, 0, 3},
        {"ice on the board", [](EGameData& d) { d.m_iSetting[2][3] = 8; }, 0, 3},
        {"wood on the board", [](EGameData& d) { d.m_iSetting[0][0] = 11; }, 0, 4},
        {"a mud target", [](EGameData& d) { d.m_mapTarget[10] = 3; }, 0, 4},
        {"water cells", [](EGameData& d) { d.m_iBlisters[8][8] = 1; }, 0, 5},
        {"a food target", [](EGameData& d) { d.m_mapTarget[2003] = 2; }, 0, 6},
        {"a fruit on the board", [](EGameData& d) { d.m_iSetting[4][4] = 1001; }, 0, 7},
        {"a monster, and ice too",
         [](EGameData& d) {
             d.m_mapMonster[1] = MONSTER{500, 0, 0, 0};
             d.m_mapTarget[8] = 5;
         },
         0, 8},
    };
    for (const auto& c : cases) {
        level->reset();
        for (auto& row : level->m_iSetting)
            for (int32_t& code : row) code = -1;
        for (auto& row : level->m_iBlisters)
            for (int32_t& mark : row) mark = 0;
        level->m_mapTarget = {{1, 10}};
        level->m_mapMonster.clear();
        c.make(*level);
        EXPECT_EQ(LoadingSpri::tipFor(*level, c.random), c.tip) << c.what;
    }
}

TEST_F(LoadingTest, TheTipDrawsOneRandomNumberAsARandomTipDid) {
    // The board is dealt after the overlay is made: its deal must not depend on the tip.
    UILoadingLayer::runResourceTick();
    srand48(11);
    lrand48();
    const long second = lrand48();
    srand48(11);
    LoadingSpri::create(true);
    EXPECT_EQ(lrand48(), second);
}

TEST_F(LoadingTest, TheStarFliesAndShrinksThenVanishes) {
    LoadingSpri* overlay = showOverlay();
    platform::Sprite* star = overlay->getRunStar();
    EXPECT_EQ(star->getPosition(), Vec2(475, 835));
    stepSeconds(0.25f);
    EXPECT_TRUE(star->isVisible());
    // A linear shrink from 1 to 0.5 over 0.5 s gives 1 - 0.5 × 0.25 / 0.5 = 0.75 halfway.
    EXPECT_NEAR(star->getScale(), 0.75f, 0.02f);
    // Now 0.55 s in, just past the end of the flight, so the final position and scale can be
    // compared exactly.
    stepSeconds(0.3f);
    EXPECT_EQ(star->getPosition(), Vec2(160, 475));
    EXPECT_FLOAT_EQ(star->getScale(), 0.5f);
    EXPECT_FALSE(star->isVisible());
}

// The rows fit two straight ramps: up from 0 at 2.0 s to 250 at 2.4 s, then down to 0 at 3.0 s. At
// 2.2 s that is 250 × 0.2 / 0.4 = 125, and at 2.7 s 250 × 0.3 / 0.6 = 125. The pictures are gone
// by the darkest moment and stay hidden as the shade clears.
TEST_F(LoadingTest, TheShadeDarkensThenClearsAsTheTableSays) {
    struct Row {
        float time;
        int opacity;
        bool picturesShown;
    } table[] = {
        {1.9f, 0, true},    {2.2f, 125, true}, {2.4f, 250, false},
        {2.7f, 125, false}, {3.0f, 0, false},  {4.0f, 0, false},
    };
    UILoadingLayer::runResourceTick();
    for (const Row& row : table) {
        // Reached in one step.
        LoadingSpri* jumped = LoadingSpri::create(true);
        jumped->update(row.time);
        EXPECT_EQ(jumped->getShade()->getOpacity(), row.opacity) << "at " << row.time << " s";
        EXPECT_EQ(jumped->getTipPic()->isVisible(), row.picturesShown) << "at " << row.time << " s";
        EXPECT_EQ(jumped->getLoadingPic()->isVisible(), row.picturesShown) << "at " << row.time << " s";

        // Reached in small steps, as the 0.01 s schedule would: the sums fall a hair off the
        // row's moment, not off its value.
        LoadingSpri* stepped = LoadingSpri::create(true);
        // Rounded, not truncated, because a float quotient such as 1.9 / 0.01 may land just under
        // 190 and lose a step.
        const int steps = static_cast<int>(std::lround(row.time / 0.01f));
        for (int i = 0; i < steps; ++i) stepped->update(0.01f);
        // On the rising ramp opacity changes by 625 a second, so a tolerance of 1 allows about
        // 0.0016 s of summing error, far less than one step of 0.01 s.
        EXPECT_NEAR(stepped->getShade()->getOpacity(), row.opacity, 1) << "stepped to " << row.time << " s";
    }
}

TEST_F(LoadingTest, AFrameJumpingPastTheFadeClearsTheShadeWithThePicturesHidden) {
    UILoadingLayer::runResourceTick();
    LoadingSpri* overlay = LoadingSpri::create(true);
    overlay->update(1.5f);
    EXPECT_EQ(overlay->getShade()->getOpacity(), 0);
    // No update falls inside either ramp here, so hiding the pictures cannot depend on a frame
    // landing near the darkest moment.
    overlay->update(2.0f);  // from 1.5 s to 3.5 s in one frame
    EXPECT_EQ(overlay->getShade()->getOpacity(), 0);
    for (platform::Sprite* picture :
         {overlay->getLoadingPic(), overlay->getRunStar(), overlay->getTipPic()}) {
        EXPECT_FALSE(picture->isVisible()) << picture->getPictureName();
    }
}

TEST_F(LoadingTest, TheFadeRunsOnTheFrameLoop) {
    LoadingSpri* overlay = showOverlay();
    stepSeconds(2.2f);
    // Real frames need not land on 2.2 s exactly. A tolerance of 12 at 625 a second is about 0.019
    // s.
    EXPECT_NEAR(overlay->getShade()->getOpacity(), 125, 12);
    stepSeconds(0.8f);
    EXPECT_EQ(overlay->getShade()->getOpacity(), 0);
}

TEST_F(LoadingTest, NoTouchReachesWhatTheOverlayCovers) {
    LoadingSpri* overlay = showOverlay();
    platform::Scene* scene = Director::getInstance().getRunningScene();
    int presses = 0;
    platform::Button* under =
        platform::Button::create("but_1.png", "but_2.png", "", platform::TextureResType::PLIST);
    under->setPosition(320, 568);
    under->setTouchEnabled(true);
    under->addTouchEventListener([&](platform::Ref*, platform::Button::TouchEventType type) {
        if (type == platform::Button::TouchEventType::ENDED) ++presses;
    });
    scene->addChild(under, 0);
    stepFrames(1);

    // Each tap is a began and ended pair at the window's centre, where the button stands; the
    // button counts a press only on the ended event. Callers pass a new id for each tap.
    auto tap = [&](int id) {
        auto& input = Director::getInstance().getEventDispatcher();
        input.dispatchTouches(platform::TouchPhase::Began, {{id, Vec2(320, 568)}});
        input.dispatchTouches(platform::TouchPhase::Ended, {{id, Vec2(320, 568)}});
    };
    tap(1);
    tap(2);
    EXPECT_EQ(presses, 0);

    // No frame runs between the removal and the next tap, so the overlay must stop taking touches
    // as soon as it leaves the scene.
    overlay->removeFromParent();
    tap(3);
    EXPECT_EQ(presses, 1) << "the button itself works";
}

}  // namespace
