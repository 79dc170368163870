#pragma once
// A sprite that can carry a skeletal animation and a drawing surface for subclasses; the base
// of every board piece. ESprite itself only stores the two pointers (it does not own them:
// whoever attaches one keeps it alive, normally as a child).
#include <string>

#include "base/ECreate.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Sprite.h"

class ESprite : public platform::Sprite {
public:
    E_CREATE_FUNC(ESprite)

    ESprite() = default;
    ~ESprite() override;
    // The platform's sprite set-up; pieces call it first and then build their own look.
    bool init() override;

    // Hooks for subclasses; both do nothing here. The platform has no bone type of its own:
    // a bone is reported as the node that draws it.
    virtual void keyFrameCallBack(platform::Node* bone, const std::string& frameEventName,
                                  int originFrameIndex, int currentFrameIndex);
    virtual void animCallBack(platform::Armature* armature, platform::MovementEventType movementEventType,
                              const std::string& movementId);
    // The empty rectangle; subclasses may give their own.
    virtual platform::Rect getCollideRect();
    virtual platform::Armature* getArmature() const { return m_pArmature; }
    virtual void setArmature(platform::Armature* armature) { m_pArmature = armature; }
    // The platform has no dedicated draw node; any node serves as the drawing surface.
    virtual platform::Node* getDrawNode() const { return m_pDrawNode; }
    virtual void setDrawNode(platform::Node* drawNode) { m_pDrawNode = drawNode; }

protected:
    platform::Armature* m_pArmature = nullptr;
    platform::Node* m_pDrawNode = nullptr;
};
