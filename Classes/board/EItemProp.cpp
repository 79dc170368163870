/*
 * Builds a special piece in two stages split by an armature animation. init stores the kind and
 * plays the burst, with a callback bound to this object. When that fires, aniEndCallBack hides the
 * burst, settles the kind, picks the picture from it and starts two endless loops, on the glow and
 * on the picture. A non-null m_pGlow marks the second stage as done.
 */
#include "board/EItemProp.h"

#include <cstdio>
#include <string>

#include "base/ECreate.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemPropLogic.h"
#include "platform/action/Actions.h"

using platform::Armature;
using platform::MovementEventType;
using platform::Sprite;

namespace {
constexpr int kBurstZ = 10010;
constexpr int kGlowZ = 9999;
}  // namespace

EItemProp* EItemProp::create(int kind) {
    return eCreate<EItemProp>("EItemProp", "create", [kind](EItemProp* prop) { return prop->init(kind); });
}

EItemProp::EItemProp() : m_pPropLogic(EItemPropLogic::create()) {}

EItemProp::~EItemProp() = default;

bool EItemProp::init(int kind) {
    if (!EItemBase::init()) return false;
    m_pLogic->setType(ItemType_Prop);
    m_pPropLogic->setType(kind);
    m_pCreateAnim = Armature::create("hecheng1_1");
    m_pCreateAnim->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, MovementEventType type, const std::string& movementId) {
            aniEndCallBack(armature, type, movementId);
        });
    addChild(m_pCreateAnim, kBurstZ);
    m_pCreateAnim->getAnimation()->play(kMovement);
    return true;
}

int EItemProp::getKind() const { return m_pPropLogic ? m_pPropLogic->getType() : 0; }

void EItemProp::setEItemPropLogic(EItemPropLogic* logic) { m_pPropLogic = logic; }

void EItemProp::aniEndCallBack(Armature* armature, MovementEventType, const std::string& movementId) {
    // A movement under another name leaves the burst visible and the prop unbuilt.
    if (movementId != kMovement) return;
    armature->getAnimation()->stop();
    armature->setVisible(false);
    // The burst may report more than once (start, then complete); the prop's look is built once.
    if (m_pGlow) return;
    // Written back to the logic, so getKind agrees with the picture: kind 0 then shows
    // item_prop_1.png.
    if (m_pPropLogic->getType() == Prop_None) m_pPropLogic->setType(Prop_Heng);
    char name[32];
    std::snprintf(name, sizeof name, "item_prop_%d.png", m_pPropLogic->getType());
    m_pPicture->setSpriteFrame(name);
    m_pGlow = Sprite::createWithSpriteFrameName("tong_ani_3.png");
    addChild(m_pGlow, kGlowZ);
    finish();
    NodeFinish();
}

void EItemProp::finish() {
    if (!m_pGlow) return;
    // Lets a repeated call restart the pulse instead of stacking a second one. A round takes 0.5 +
    // 0.2 + 0.2 + 0.5 = 1.4 s.
    m_pGlow->stopAllActions();
    m_pGlow->runAction(platform::RepeatForever::create(
        platform::Sequence::create(platform::FadeTo::create(0.5f, 200), platform::FadeTo::create(0.2f, 255),
                                   platform::FadeTo::create(0.2f, 200), platform::FadeTo::create(0.5f, 0))));
}

void EItemProp::NodeFinish() {
    // Two halves of 0.7 s match the glow's 1.4 s round, so loops started together share one
    // rhythm.
    m_pPicture->stopAllActions();
    m_pPicture->runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::ScaleTo::create(0.7f, 1.05f), platform::ScaleTo::create(0.7f, 1))));
}

void EItemProp::hideGlow() {
    if (m_pGlow) m_pGlow->setVisible(false);
}
