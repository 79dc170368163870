#include "GameScreens.h"

#include "base/SceneFlow.h"
#include "level/EGameScene.h"
#include "meta/UIMainLayer.h"
#include "meta/UIPropLayer.h"

void installSceneFlow() {
    flow::setScreens({
        [] { return UIMainLayer::createScene(); },
        [](bool normal) { return UIPropLayer::createScene(normal); },
        []() -> platform::Scene* { return EGameScene::create(); },
    });
}
