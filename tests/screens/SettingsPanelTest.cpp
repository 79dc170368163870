// The desktop settings beside the level's pause menu: the volumes (stored, in range, applied to
// the audio), fullscreen only where there is a window, and reduced motion taming the shakes.
#include "dialogs/SettingsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/Motion.h"
#include "base/Shake.h"
#include "data/ESound.h"
#include "level/EItemLayer.h"
#include "platform/app/WindowControl.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "support/game/LevelSceneTest.h"

namespace {

const testing_support::LevelKeys kPlaying = {{"DelElement", "99"}};

class FakeWindow final : public platform::WindowControl {
public:
    bool isFullscreen() const override { return fullscreen; }
    void setFullscreen(bool on) override { fullscreen = on; }
    bool fullscreen = false;
};

class SettingsPanelTest : public testing_support::LevelSceneTest {
protected:
    void TearDown() override {
        platform::WindowControl::set(nullptr);
        LevelSceneTest::TearDown();
    }
    SettingsPanel& openMenu() {
        openLevel({}, kPlaying, 3);
        skipOpening();
        tapNode(layer().getPauseButton());
        EXPECT_TRUE(layer().getSettingsPanel()->isVisible()) << "shown with the pause menu";
        return *layer().getSettingsPanel();
    }
    float lastVolume(const char* setter) {
        float volume = -1;
        for (const auto& call : audio().calls())
            if (call.what == setter) volume = call.gain;
        return volume;
    }
};

TEST_F(SettingsPanelTest, VolumesStepStayInRangeAreStoredAndReachTheAudio) {
    SettingsPanel& panel = openMenu();
    for (int i = 0; i < 3; ++i) tapNode(panel.getVolumeButton(0));  // music down three steps
    EXPECT_EQ(ESound::getInstance()->getMusicVolume(), 70);
    EXPECT_EQ(panel.getMusicValue()->getString(), "70%");
    EXPECT_FLOAT_EQ(lastVolume("setBackgroundMusicVolume"), 0.7f);
    for (int i = 0; i < 5; ++i) tapNode(panel.getVolumeButton(3));  // effects up, past the top
    EXPECT_EQ(ESound::getInstance()->getEffectVolume(), 100) << "never above 100";
    for (int i = 0; i < 12; ++i) tapNode(panel.getVolumeButton(2));
    EXPECT_EQ(ESound::getInstance()->getEffectVolume(), 0) << "never below 0";
    EXPECT_FLOAT_EQ(lastVolume("setEffectsVolume"), 0.0f);
    EXPECT_EQ(platform::KeyValueStore::getInstance().getIntegerForKey(ESound::kMusicVolumeKey, -1), 70);

    // A value from a damaged or hand-edited profile is brought into range when read.
    platform::KeyValueStore::getInstance().setIntegerForKey(ESound::kMusicVolumeKey, 900);
    ESound::destroyInstance();
    EXPECT_EQ(ESound::getInstance()->getMusicVolume(), 100);
}

TEST_F(SettingsPanelTest, FullscreenIsOfferedOnlyInAWindowAndSwitchesIt) {
    EXPECT_EQ(openMenu().getFullscreenButton(), nullptr) << "no window, no fullscreen row";
    FakeWindow window;
    platform::WindowControl::set(&window);
    SettingsPanel& panel = openMenu();
    ASSERT_NE(panel.getFullscreenButton(), nullptr);
    tapNode(panel.getFullscreenButton());
    EXPECT_TRUE(window.fullscreen);
    EXPECT_EQ(panel.getFullscreenButton()->getTitleText(), "On");
    tapNode(panel.getFullscreenButton());
    EXPECT_FALSE(window.fullscreen);
}

TEST_F(SettingsPanelTest, ReducedMotionIsStoredAndTamesTheShakes) {
    SettingsPanel& panel = openMenu();
    EXPECT_FALSE(motion::reduced());
    tapNode(panel.getMotionButton());
    EXPECT_TRUE(motion::reduced());
    EXPECT_EQ(panel.getMotionButton()->getTitleText(), "On");
    EXPECT_EQ(platform::KeyValueStore::getInstance().getIntegerForKey(motion::kReducedKey, 0), 1);

    // A shake of strength 10 moves its target by at most 2 points on each axis.
    platform::Node* target = platform::Node::create();
    target->runAction(Shake::create(1.0f, 10));
    layer().addChild(target);
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        stepFrames(1);
        furthest =
            std::max({furthest, std::fabs(target->getPosition().x), std::fabs(target->getPosition().y)});
    }
    EXPECT_GT(furthest, 0) << "it still moves";
    EXPECT_LE(furthest, 10 * motion::kReducedShake + 1e-3f);
}

}  // namespace
