#include "level/EGameScene.h"

#include "level/EBgLayer.h"
#include "level/ETouchLayer.h"

EGameScene::~EGameScene() = default;

bool EGameScene::init() {
    if (!platform::Scene::init()) return false;
    // All at depth 0: insertion order is draw order, and the touch catcher must be on top.
    EBgLayer* background = EBgLayer::create();
    if (!background) return false;
    addChild(background, 0);

    // TODO(level screen): the level play screen, EItemLayer::create(), is added here at
    // depth 0, between the background and the touch catcher, once it exists.

    ETouchLayer* touches = ETouchLayer::create();
    if (!touches) return false;
    addChild(touches, 0);
    return true;
}
