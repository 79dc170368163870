/*
 * Keeps two replaceable scene factories and falls back to the title or map layer when one is
 * unset. The factories live in function-local statics that the setters, the openers and reset
 * share.
 */
#include "meta/SceneFlow.h"

#include "base/UIScene.h"
#include "meta/UIMainLayer.h"
#include "meta/UIPropLayer.h"
#include "platform/app/Director.h"

namespace flow {
namespace {
// Built on first use, so a call made during static initialisation still finds a constructed
// object.
SceneFactory& firstScreen() {
    static SceneFactory factory;
    return factory;
}
LevelMapFactory& levelMap() {
    static LevelMapFactory factory;
    return factory;
}
}  // namespace

void setFirstScreen(SceneFactory factory) { firstScreen() = std::move(factory); }

platform::Scene* createFirstScreen() {
    platform::Scene* scene = firstScreen() ? firstScreen()() : UIMainLayer::createScene();
    // A screen that could not be built still leaves a scene to run.
    return scene ? scene : UIScene::create();
}

void openLevelMap(bool normal) {
    platform::Scene* scene = levelMap() ? levelMap()(normal) : UIPropLayer::createScene(normal);
    // A factory that returns null leaves the running scene in place.
    if (scene) platform::Director::getInstance().replaceScene(scene);
}

void setLevelMap(LevelMapFactory factory) { levelMap() = std::move(factory); }

void reset() {
    firstScreen() = nullptr;
    levelMap() = nullptr;
}

}  // namespace flow
