/*
 * Builds the window-sized root of a node tree, placed by its lower-left corner, and skips the
 * whole drawing walk when the target is not painting.
 */
#include "platform/scene/Scene.h"

#include "platform/app/Director.h"
#include "platform/base/Assert.h"
#include "platform/scene/RenderTarget.h"

namespace platform {

Scene::Scene() {
    m_anchor = Vec2(0, 0);
    m_ignoreAnchorPointForPosition = true;
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        PLATFORM_REPORT("Scene::create initialize return false");
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    // Read once at creation; nothing in this class follows a later change of window size.
    setContentSize(Director::getInstance().getWinSize());
    return Node::init();
}

void Scene::visit(RenderTarget& target, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!target.isPainting()) return;
    Node::visit(target, parentToWorld, parentOpacity);
}

}  // namespace platform
