/*
 * Provides a window-sized node with empty touch hooks, and a variant that fills its box with one
 * colour. Creation reads the window size from the director, so that size must be set before a
 * layer is made. The coloured layer keeps its fill in the node's ordinary colour and opacity,
 * which draw reads each time.
 */
#include "platform/scene/Layer.h"

#include "platform/app/Director.h"
#include "platform/base/Assert.h"
#include "platform/scene/RenderTarget.h"

namespace platform {

Layer::Layer() {
    m_anchor = Vec2(0, 0);
    m_ignoreAnchorPointForPosition = true;
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        PLATFORM_REPORT("Layer::create initialize return false");
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    return Node::init();
}

// The hooks are empty rather than pure virtual, so a subclass overrides only the phases it needs.
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

LayerColor* LayerColor::create(const Color4B& colour) {
    const Size win = Director::getInstance().getWinSize();
    return create(colour, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& colour, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(colour, width, height)) {
        PLATFORM_REPORT("LayerColor::create initialize return false");
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& colour, float width, float height) {
    if (!Layer::init()) return false;
    // This must follow Layer::init, which sets the window size and would overwrite the size asked
    // for.
    setContentSize(Size(width, height));
    setColor(Color3B(colour.r, colour.g, colour.b));
    // The alpha is stored as the node's opacity and reaches draw through displayedOpacity, so draw
    // must not multiply it in again.
    setOpacity(colour.a);
    return true;
}

void LayerColor::draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) {
    if (displayedOpacity == 0) return;
    const float w = m_contentSize.width, h = m_contentSize.height;
    // Each corner is transformed by itself, so a rotated or skewed layer is filled in its true
    // shape.
    Quad quad{world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}), world.apply({0, h})};
    target.drawSolid(quad, Color4B(m_color.r, m_color.g, m_color.b, displayedOpacity));
}

}  // namespace platform
