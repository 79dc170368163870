#include "level/EGameScene.h"

#include "level/EBgLayer.h"
#include "level/EItemLayer.h"
#include "level/ETouchLayer.h"

EGameScene::~EGameScene() = default;

bool EGameScene::init() {
    if (!platform::Scene::init()) return false;
    // All at depth 0: insertion order is draw order, and the touch catcher must be on top.
    EBgLayer* background = EBgLayer::create();
    if (!background) return false;
    addChild(background, 0);

    EItemLayer* screen = EItemLayer::create();
    if (!screen) return false;
    addChild(screen, 0);

    ETouchLayer* touches = ETouchLayer::create();
    if (!touches) return false;
    addChild(touches, 0);
    return true;
}
