/*
 * Sets up the platform's scene, then adds one root layer; if either fails, init returns false.
 */
#include "base/UIScene.h"

#include "base/UILayer.h"
#include "platform/base/Log.h"

UIScene::~UIScene() { platform::logDebug("~UIScene"); }

bool UIScene::init() {
    if (!platform::Scene::init()) return false;
    m_pRootLayer = UILayer::create();
    if (!m_pRootLayer) return false;
    addChild(m_pRootLayer);
    return true;
}
