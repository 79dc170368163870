// The title screen: the start area locked for its first tenth of a second, the fade into the
// map, the two toggles above the start area, the banner and the back key.
#include "meta/UIMainLayer.h"

#include <gtest/gtest.h>

#include "GameScreens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/KeyFocus.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/SettingsPanel.h"
#include "meta/UILoadingLayer.h"
#include "meta/UIPropLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/base/Ref.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "support/PlatformTest.h"
#include "support/game/RecordingHost.h"
#include "support/game/StopGame.h"

using platform::Director;
using platform::Vec2;

namespace {

class UIMainLayerTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        installSceneFlow();
        m_host = testing_support::installRecordingHost();
        UILoadingLayer::runResourceTick();
    }
    void TearDown() override {
        m_scene.reset();
        testing_support::stopGameAndForgetAssets();
        platform::Host::set(nullptr);
        PlatformTest::TearDown();
    }

    UIMainLayer& openTitle() {
        m_scene = UIMainLayer::createScene();
        EXPECT_NE(m_scene.get(), nullptr);
        Director::getInstance().runWithScene(m_scene.get());
        stepFrames(1);
        for (platform::Node* child : m_scene->getChildren()) {
            if (auto* title = dynamic_cast<UIMainLayer*>(child)) return *title;
        }
        ADD_FAILURE() << "no title screen";
        std::abort();
    }
    static void tap(const Vec2& point) { Director::getInstance().getEventDispatcher().tap(point); }
    static void tapNode(const platform::Node* node) {
        const platform::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    // Escape asks before the game is left; yes leaves it.
    void confirmQuit() {
        backKey();
        stepSeconds(1);
        PopupLayer* question = openQuestion();
        ASSERT_NE(question, nullptr) << "Escape asks first";
        for (platform::Node* child : question->getPanel()->getChildren()) {
            if (child->getTag() == 1) tapNode(child);  // yes
        }
    }
    PopupLayer* openQuestion() const {
        for (platform::Node* child : m_scene->getChildren()) {
            for (platform::Node* inner : child->getChildren()) {
                if (auto* popup = dynamic_cast<PopupLayer*>(inner)) return popup;
            }
        }
        return nullptr;
    }
    static void backKey() {
        Director::getInstance().getEventDispatcher().dispatchKey(UIMainLayer::kBackKey, true);
        Director::getInstance().getEventDispatcher().dispatchKey(UIMainLayer::kBackKey, false);
    }
    static bool mapIsRunning() {
        platform::Scene* running = Director::getInstance().getRunningScene();
        if (!running) return false;
        for (platform::Node* child : running->getChildren()) {
            if (dynamic_cast<UIPropLayer*>(child)) return true;
        }
        return false;
    }
    static std::string picture(const platform::Button* button) {
        auto* normal = dynamic_cast<platform::Sprite*>(button->getChildren().front());
        return normal ? normal->getPictureName() : "";
    }
    int clicks() { return audio().countFile("playEffect", "butMusic.mp3"); }

    testing_support::RecordingHost* m_host = nullptr;
    platform::RefPtr<platform::Scene> m_scene;
};

TEST_F(UIMainLayerTest, BuildsTheScreenAndAsksForTheBannerOpenCloseOpen) {
    UIMainLayer& title = openTitle();
    ASSERT_NE(title.getBackground(), nullptr);
    EXPECT_EQ(title.getBackground()->getPictureName(), "start_bg.jpg");
    EXPECT_EQ(title.getBackground()->getPosition(), Vec2(320, 0));
    ASSERT_NE(title.getHint(), nullptr);
    EXPECT_EQ(title.getHint()->getPosition(), Vec2(320, 160));
    const std::vector<std::string> banner = {"getJavaActivity()", "activity.openBanner()", "closeBanner()",
                                             "getJavaActivity()", "activity.openBanner()"};
    EXPECT_EQ(m_host->calls, banner);
}

TEST_F(UIMainLayerTest, TheHintPulsesForever) {
    UIMainLayer& title = openTitle();
    platform::Sprite* hint = title.getHint();
    ASSERT_NE(hint, nullptr);
    // One pulse: 200 at 0.5 s, 255 at 0.7 s, 200 at 0.9 s, 80 at 1.2 s, then again.
    const struct {
        float at;
        int opacity;
    } pulse[] = {{0.5f, 200}, {0.7f, 255}, {0.9f, 200}, {1.2f, 80}, {1.7f, 200}, {2.4f, 80}};
    // Opening the title has already run one frame of a sixtieth of a second. The table holds times
    // since the start, and each round steps only the difference.
    float now = 1.0f / 60;
    for (const auto& p : pulse) {
        stepSeconds(p.at - now);
        now = p.at;
        // In its steepest part the opacity falls from 200 to 80 in 0.3 s, nearly 7 a frame, so a
        // margin of 12 allows for less than two frames of drift.
        EXPECT_NEAR(hint->getOpacity(), p.opacity, 12) << "at " << p.at << " s";
    }
}

TEST_F(UIMainLayerTest, TheStartAreaIgnoresTapsForATenthOfASecondThenFadesIntoTheMap) {
    ESound::getInstance()->openEffect();
    UIMainLayer& title = openTitle();
    // The lock is non-zero while taps are ignored and returns to 0 when the tenth of a second is
    // over.
    EXPECT_NE(title.getStartLock(), 0);
    tap(Vec2(320, 600));
    stepFrames(1);
    EXPECT_EQ(clicks(), 0) << "a tap in the first tenth of a second";
    EXPECT_EQ(title.getOpacity(), 255);

    stepSeconds(0.1f);
    EXPECT_EQ(title.getStartLock(), 0);
    tap(Vec2(320, 600));
    tap(Vec2(500, 900));  // a second tap during the fade starts nothing more
    EXPECT_EQ(clicks(), 1);
    // Partway through the fade the title must be visibly dimmer but not gone. The map is due by
    // 0.65 s after the tap, the sum of this step and the next.
    stepSeconds(0.3f);
    EXPECT_LT(title.getOpacity(), 255);
    EXPECT_GT(title.getOpacity(), 100);
    EXPECT_FALSE(mapIsRunning()) << "the map waits for the fade";
    stepSeconds(0.35f);
    EXPECT_TRUE(mapIsRunning());
}

TEST_F(UIMainLayerTest, TogglesLieAboveTheStartAreaAndShowWhatTheySwitch) {
    ESound* sound = ESound::getInstance();
    // The two settings start out opposite, so one toggle is tested switching on and the other
    // switching off.
    sound->closeEffect();
    sound->openMusic();
    UIMainLayer& title = openTitle();
    stepSeconds(0.2f);
    const struct {
        const char* what;
        platform::Button* toggle;
        Vec2 position;
        // A pointer to the getter lets one loop read either setting from the same sound object.
        bool (ESound::*state)() const;
        const char* onPicture;
        const char* offPicture;
        int clicksHeard;
    } toggles[] = {
        {"effects", title.getEffectToggle(), Vec2(50, 130), &ESound::getEffect, "ui_game_setting_2.png",
         "ui_game_setting_false_2_1.png", 0},
        {"music", title.getMusicToggle(), Vec2(50, 200), &ESound::getBackGroundMusic, "ui_game_setting_1.png",
         "ui_game_setting_.png", 1},
    };
    for (const auto& t : toggles) {
        ASSERT_NE(t.toggle, nullptr) << t.what;
        EXPECT_EQ(t.toggle->getPosition(), t.position) << t.what;
        EXPECT_EQ(t.toggle->getLocalZOrder(), 10005) << t.what;
        const bool before = (sound->*t.state)();
        EXPECT_EQ(picture(t.toggle), before ? t.onPicture : t.offPicture) << t.what;
        const int clicksBefore = clicks();
        // The toggle is tapped within the start area's reach, so this also shows that the tap
        // stops at the toggle and does not go on to start the game.
        tapNode(t.toggle);
        EXPECT_EQ((sound->*t.state)(), !before) << t.what;
        EXPECT_EQ(picture(t.toggle), before ? t.offPicture : t.onPicture) << t.what;
        // The click comes first: switching the effects on is silent, the music toggle then clicks.
        EXPECT_EQ(clicks() - clicksBefore, t.clicksHeard) << t.what;
    }
    // Each default is the opposite of the expected value, so a setting that was never stored fails
    // instead of passing by chance.
    EXPECT_TRUE(platform::KeyValueStore::getInstance().getBoolForKey(ESound::kEffectKey, false));
    EXPECT_FALSE(platform::KeyValueStore::getInstance().getBoolForKey(ESound::kMusicKey, true));
    // A second is longer than the fade into the map takes, so a start set off by mistake would
    // have shown by now.
    stepSeconds(1);
    EXPECT_FALSE(mapIsRunning()) << "a toggle tap starts nothing";
    EXPECT_EQ(title.getOpacity(), 255);
}

TEST_F(UIMainLayerTest, TheBackKeyShowsNoAdvertisementTheFirstTimeEverAndThenAlwaysOne) {
    struct Press {
        const char* what;
        bool restartFirst;
        std::vector<std::string> calls;
    };
    const Press presses[] = {
        {"the first press after installation", false, {"onExit()"}},
        {"a later press", false, {"Advertisement(4)", "onExit()"}},
        {"a press after a restart", true, {"Advertisement(4)", "onExit()"}},
    };
    openTitle();
    for (const Press& press : presses) {
        if (press.restartFirst) {
            EManual::destroyInstance();  // the store keeps what was stored
            openTitle();
        }
        m_host->calls.clear();
        confirmQuit();
        EXPECT_EQ(m_host->calls, press.calls) << press.what;
        EXPECT_TRUE(platform::KeyValueStore::getInstance().getBoolForKey("FirstExitGame", false))
            << press.what;
    }
    m_host->calls.clear();
    Director::getInstance().getEventDispatcher().dispatchKey(9, false);
    EXPECT_TRUE(m_host->calls.empty()) << "other keys do nothing";
}

TEST_F(UIMainLayerTest, EscapeAsksBeforeQuittingAndEscapeAgainKeepsPlaying) {
    openTitle();
    m_host->calls.clear();
    backKey();
    stepSeconds(1);
    ASSERT_NE(openQuestion(), nullptr);
    EXPECT_TRUE(m_host->calls.empty()) << "nothing is left yet";
    backKey();  // the question's "no"
    stepSeconds(1);
    EXPECT_EQ(openQuestion(), nullptr);
    EXPECT_TRUE(m_host->calls.empty()) << "still playing";
    // Enter is the title's tap: on into the map.
    Director::getInstance().getEventDispatcher().dispatchKey(platform::kKeyEnter, false);
    stepSeconds(1);
    EXPECT_TRUE(mapIsRunning()) << "the map replaced the title";
}

TEST_F(UIMainLayerTest, TabReachesThePlayButtonFirstAndEnterOnItGoesOn) {
    // Each row: the keys pressed on the title, then whether the map follows and whether the
    // music was switched on the way.
    const struct {
        const char* what;
        std::vector<int> presses;
        bool mapAfter;
        bool musicSwitched;
    } cases[] = {
        {"Enter alone", {platform::kKeyEnter}, true, false},
        {"Tab then Enter: play is first", {platform::kKeyTab, platform::kKeyEnter}, true, false},
        {"Space on play", {platform::kKeyTab, platform::kKeySpace}, true, false},
        {"round past effects, music and gear back to play",
         {platform::kKeyTab, platform::kKeyTab, platform::kKeyTab, platform::kKeyTab, platform::kKeyTab,
          platform::kKeyEnter},
         true,
         false},
        {"Shift+Tab from play wraps to the gear, then back",
         {platform::kKeyTab, platform::kKeyBackTab, platform::kKeyTab, platform::kKeyEnter},
         true,
         false},
        {"Enter on the music switch toggles it and stays",
         {platform::kKeyTab, platform::kKeyTab, platform::kKeyTab, platform::kKeyEnter},
         false,
         true},
    };
    for (const auto& c : cases) {
        UIMainLayer& title = openTitle();
        keys::KeyFocus::getInstance().install();
        stepSeconds(0.2f);
        const bool music = ESound::getInstance()->getBackGroundMusic();
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            Director::getInstance().getEventDispatcher().dispatchKey(c.presses[i], true);
            Director::getInstance().getEventDispatcher().dispatchKey(c.presses[i], false);
            if (i == 0 && c.presses[i] == platform::kKeyTab) {
                EXPECT_EQ(keys::KeyFocus::getInstance().focused(), title.getPlayButton()) << c.what;
            }
        }
        stepSeconds(1);
        EXPECT_EQ(mapIsRunning(), c.mapAfter) << c.what;
        EXPECT_EQ(ESound::getInstance()->getBackGroundMusic() != music, c.musicSwitched) << c.what;
        if (c.musicSwitched) ESound::getInstance()->toggleMusic();
    }
}

TEST_F(UIMainLayerTest, TheQuitQuestionFocusesNoSoOnlyAChosenYesQuits) {
    // Each row: the keys pressed once "Quit Starfall?" is up, then whether the game was left.
    const struct {
        const char* what;
        std::vector<int> presses;
        bool quits;
    } cases[] = {
        {"Enter alone is no", {platform::kKeyEnter}, false},
        {"the first Tab is no", {platform::kKeyTab, platform::kKeyEnter}, false},
        {"a second Tab is yes", {platform::kKeyTab, platform::kKeyTab, platform::kKeyEnter}, true},
        {"an arrow from no is yes", {platform::kKeyTab, platform::kKeyRight, platform::kKeySpace}, true},
    };
    for (const auto& c : cases) {
        openTitle();
        keys::KeyFocus::getInstance().install();
        backKey();
        stepSeconds(1);
        ASSERT_NE(openQuestion(), nullptr) << c.what;
        m_host->calls.clear();
        for (int code : c.presses) {
            Director::getInstance().getEventDispatcher().dispatchKey(code, true);
            Director::getInstance().getEventDispatcher().dispatchKey(code, false);
        }
        stepSeconds(1);
        const bool left =
            std::find(m_host->calls.begin(), m_host->calls.end(), "onExit()") != m_host->calls.end();
        EXPECT_EQ(left, c.quits) << c.what;
        EXPECT_EQ(openQuestion(), nullptr) << c.what << ": the question closed";
        EXPECT_FALSE(mapIsRunning()) << c.what << ": the key pressed the question, not the title";
    }
}

TEST_F(UIMainLayerTest, TheGearOpensAndClosesTheSettingsOverTheStartArea) {
    UIMainLayer& title = openTitle();
    stepSeconds(0.2f);
    ASSERT_FALSE(title.getSettingsPanel()->isVisible());
    tapNode(title.getSettingsToggle());
    EXPECT_TRUE(title.getSettingsPanel()->isVisible());
    stepSeconds(1);
    EXPECT_FALSE(mapIsRunning()) << "the gear is no tap on the start area";
    tapNode(title.getSettingsToggle());
    EXPECT_FALSE(title.getSettingsPanel()->isVisible());
}

TEST_F(UIMainLayerTest, TheBackgroundCoversEveryWindowShape) {
    for (float height : {960.0f, 1136.0f, 1386.0f}) {
        Director::getInstance().setView(platform::View::create("test", platform::Size(640, height)));
        UIMainLayer& title = openTitle();
        platform::Sprite* background = title.getBackground();
        ASSERT_NE(background, nullptr);
        const platform::Size picture = background->getContentSize();
        EXPECT_GE(picture.width * background->getScale(), 640) << height;
        EXPECT_GE(picture.height * background->getScale(), height) << height;
        // Standing on the window's bottom: the row of pieces along the picture's foot shows.
        EXPECT_EQ(background->getPosition(), Vec2(320, 0)) << height;
        EXPECT_EQ(background->getAnchorPoint(), Vec2(0.5f, 0)) << height;
    }
}

}  // namespace
