/*
 * Checks how the basic scenes are put together: the layer order of the level scene, the centred
 * background, the empty root layer of the menu scene and the release of a level that is replaced.
 * Most tests create an object and read its children without running it; the last one goes through
 * the director and steps frames. Teardown takes down the platform first and the game's singletons
 * after it.
 */
#include <vector>

#include "GameSingletons.h"
#include "base/UILayer.h"
#include "base/UIScene.h"
#include "level/EBgLayer.h"
#include "level/EGameScene.h"
#include "level/ETouchLayer.h"
#include "platform/app/Director.h"
#include "platform/base/Ref.h"
#include "platform/scene/Sprite.h"
#include "support/PlatformTest.h"

namespace {

// The level scene builds the level screen, which brings up the game's singletons.
class ShellTest : public testing_support::PlatformTest {
protected:
    void TearDown() override {
        PlatformTest::TearDown();
        destroyGameSingletons();
    }
};

TEST_F(ShellTest, LevelSceneDrawsBackgroundFirstAndTheTouchCatcherOnTop) {
    platform::RefPtr<EGameScene> scene = EGameScene::create();
    ASSERT_TRUE(scene);
    std::vector<platform::Node*> drawn = scene->getSortedChildren();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_NE(dynamic_cast<EBgLayer*>(drawn.front()), nullptr);
    EXPECT_NE(dynamic_cast<ETouchLayer*>(drawn.back()), nullptr);
    // With every layer at order 0, the drawing order rests on the order in which the layers were
    // added.
    for (platform::Node* layer : drawn) EXPECT_EQ(layer->getLocalZOrder(), 0);
}

TEST_F(ShellTest, BackgroundPictureSitsAtTheCentreOfTheWindow) {
    platform::RefPtr<EBgLayer> background = EBgLayer::create();
    ASSERT_TRUE(background);
    // Exactly one child is required before front() is read, which would be undefined on an empty
    // list.
    ASSERT_EQ(background->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<platform::Sprite*>(background->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "ui_game_bg.jpg");
    platform::Size win = platform::Director::getInstance().getWinSize();
    EXPECT_EQ(picture->getPosition(), platform::Vec2(win.width / 2, win.height / 2));
    EXPECT_EQ(background->getContentSize(), win);
}

TEST_F(ShellTest, MenuSceneHoldsAnEmptyRootLayer) {
    platform::RefPtr<UIScene> scene = UIScene::create();
    ASSERT_TRUE(scene);
    ASSERT_NE(scene->getRootLayer(), nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren().front(), scene->getRootLayer());
    EXPECT_EQ(scene->getRootLayer()->getChildrenCount(), 0u);
}

TEST_F(ShellTest, ReplacingTheLevelSceneReleasesIt) {
    EGameScene* level = EGameScene::create();
    platform::Director::getInstance().runWithScene(level);
    stepFrames(1);
    // This reference keeps the level alive after the director lets go; without it the checks below
    // would read a destroyed object.
    platform::RefPtr<EGameScene> watch = level;
    platform::Director::getInstance().replaceScene(UIScene::create());
    stepFrames(1);
    EXPECT_FALSE(level->isRunning());
    EXPECT_EQ(level->getReferenceCount(), 1u);  // only this test holds it now
}

}  // namespace
