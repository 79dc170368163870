#include "meta/SceneFlow.h"

#include "base/UIScene.h"
#include "platform/app/Director.h"

namespace flow {
namespace {
SceneFactory& firstScreen() {
    static SceneFactory factory;
    return factory;
}
}  // namespace

void setFirstScreen(SceneFactory factory) { firstScreen() = std::move(factory); }

platform::Scene* createFirstScreen() {
    platform::Scene* scene = firstScreen() ? firstScreen()() : nullptr;
    return scene ? scene : UIScene::create();
}

void openLevelMap(bool /*normal*/) {
    platform::Scene* scene = createFirstScreen();
    if (scene) platform::Director::getInstance().replaceScene(scene);
}

void reset() { firstScreen() = nullptr; }

}  // namespace flow
