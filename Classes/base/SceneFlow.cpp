#include "base/SceneFlow.h"

#include "base/UIScene.h"
#include "platform/app/Director.h"
#include "platform/base/Assert.h"

namespace flow {
namespace {

struct State {
    Screens screens;
    SceneFactory firstScreen;
    LevelMapFactory levelMapOverride;
};

State& state() {
    static State s;
    return s;
}

void show(platform::Scene* scene) {
    if (scene) platform::Director::getInstance().replaceScene(scene);
}

}  // namespace

void setScreens(Screens screens) { state().screens = std::move(screens); }

void openTitle() {
    PLATFORM_ASSERT(state().screens.title, "the scene flow has no title screen");
    if (state().screens.title) show(state().screens.title());
}

void openLevelMap(bool normal) {
    const LevelMapFactory& map =
        state().levelMapOverride ? state().levelMapOverride : state().screens.levelMap;
    PLATFORM_ASSERT(map, "the scene flow has no level map");
    if (map) show(map(normal));
}

void openLevel() {
    PLATFORM_ASSERT(state().screens.level, "the scene flow has no level screen");
    if (state().screens.level) show(state().screens.level());
}

void setFirstScreen(SceneFactory factory) { state().firstScreen = std::move(factory); }

platform::Scene* createFirstScreen() {
    const SceneFactory& first = state().firstScreen ? state().firstScreen : state().screens.title;
    platform::Scene* scene = first ? first() : nullptr;
    // A screen that could not be built still leaves a scene to run.
    return scene ? scene : UIScene::create();
}

void setLevelMap(LevelMapFactory factory) { state().levelMapOverride = std::move(factory); }

void reset() { state() = State{}; }

}  // namespace flow
