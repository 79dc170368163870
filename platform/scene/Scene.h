#pragma once
#include "platform/scene/Node.h"

namespace platform {

// The root of what the director shows: window-sized, anchor (0, 0). create() never returns null.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // Nothing to walk when the target paints nothing.
    void visit(RenderTarget& target, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    Scene();
};

}  // namespace platform
