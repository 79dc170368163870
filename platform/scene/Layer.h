#pragma once
// Layers are window-sized and placed by their lower-left corner (anchor (0, 0), ignored for
// placement). A layer's multi-touch hooks are called by an all-at-once listener that the
// layer registers itself (see ETouchLayer-style users); they do nothing by default.
// Layer::create and LayerColor::create never return null.
#include <vector>

#include "platform/scene/Node.h"

namespace platform {

class Touch;
class Event;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;  // content size = the director's window size

    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);

protected:
    Layer();
};

// A layer filled with one colour; its opacity is the colour's alpha.
class LayerColor final : public Layer {
public:
    static LayerColor* create(const Color4B& colour);  // window-sized
    static LayerColor* create(const Color4B& colour, float width, float height);
    bool initWithColor(const Color4B& colour, float width, float height);
    void draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) override;

protected:
    LayerColor() = default;
};

}  // namespace platform
