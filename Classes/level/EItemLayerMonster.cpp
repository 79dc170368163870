#include <cstdio>
#include <cstdlib>

#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "data/EGameData.h"
#include "data/ESound.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/base/Clock.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

using platform::Node;
using platform::Vec2;

namespace {

constexpr int kHitZ = 11000;
constexpr float kHitFlightSeconds = 0.5f;
// Has to equal the tag given to the icon when the badge is built, or changeMonster cannot find it.
constexpr int kIgnoreIconTag = 1;
constexpr int kMascotHoldTag = -1;

// The limits belong to the smaller size: 1000 gives 0.8, 1001 and 3000 give 0.9, and 3001 gives
// 1.0.
float monsterScale(int score) {
    if (score < 1001) return 0.8f;
    if (score < 3001) return 0.9f;
    return 1.0f;
}

int64_t nowSeconds() { return platform::Clock::seconds(); }

}  // namespace

void EItemLayer::createHitMonster(Node* node) {
    if (!node || !m_pMonster || !m_bMonsterAlive) return;
    platform::Sprite* hit = platform::Sprite::createWithSpriteFrameName("MonsterHit.png");
    hit->setPosition(node->getPosition());
    addChild(hit, kHitZ);
    hit->runAction(platform::Sequence::create(
        platform::MoveTo::create(kHitFlightSeconds, Vec2(320, level_layout::hudTop() - 170)),
        platform::CallFuncN::create([this](Node* n) { hitMonsterFinish(n); })));
}

void EItemLayer::hitMonsterFinish(Node* node) {
    if (m_pHitEffect) {
        m_pHitEffect->getAnimation()->play(EItemBase::kMovement);
        m_pHitEffect->setVisible(true);
    }
    if (node) node->removeFromParent();
    m_bMonsterHit = true;
    showTargetFinish(nullptr);
    ESound::play("hitMonster.mp3");
}

void EItemLayer::movementCallBack(platform::Armature* armature, platform::MovementEventType type,
                                  const std::string& movementId) {
    if (!armature || type != platform::MovementEventType::COMPLETE || movementId != EItemBase::kMovement)
        return;
    armature->getAnimation()->stop();
    // Hidden on completion so that the effect's last frame does not stay on the monster;
    // hitMonsterFinish shows it again.
    armature->setVisible(false);
}

void EItemLayer::showTargetFinish(Node*) {
    EGameData* data = EGameData::getInstance();
    if (data->m_mapMonster.empty()) return;
    // Every read of the needed score may end the current monster and bring in the next, so
    // each part of the display reads it afresh, in this order.
    int need = data->getNeedScore();
    int total = data->getMonsterScore();
    if (m_pMonsterLabel) {
        char text[48];
        std::snprintf(text, sizeof text, "%d/%d", need, total);
        m_pMonsterLabel->setString(text);
    }

    need = data->getNeedScore();
    total = data->getMonsterScore();
    const int offset = need * 85 / total <= 1 ? 0 : 15;

    need = data->getNeedScore();
    total = data->getMonsterScore();
    if (m_pMonsterBarLeft) m_pMonsterBarLeft->setPercentage(static_cast<float>(need * 85 / total + offset));

    need = data->getNeedScore();
    total = data->getMonsterScore();
    if (m_pMonsterBarRight) m_pMonsterBarRight->setPercentage(static_cast<float>(need * 85 / total + offset));

    data->getNeedScore();

    need = data->getNeedScore();
    total = data->getMonsterScore();
    const int x = 355 + ((85 - need * 85 / total) * 155) / (-100);
    if (m_pMonsterBarRight)
        m_pMonsterBarRight->setPosition(static_cast<float>(x), level_layout::hudTop() - 40);

    data->getNeedScore();

    need = data->getNeedScore();
    if (need == 0 && m_bMonsterAlive) {
        killMonster(m_pMonster ? m_pMonster->getScale() : 1.0f, false);
        m_bMonsterAlive = false;
        for (Node* part : std::initializer_list<Node*>{m_pMonsterBarBg, m_pMonsterBarLeft, m_pMonsterBarRight,
                                                       m_pMonsterLabel})
            if (part) part->setVisible(false);
    }
}

void EItemLayer::killMonster(float scale, bool withNext) {
    if (!m_pMonster) return;
    const float height = level_layout::hudTop();
    const Vec2 at = m_pMonster->getPosition();
    m_pMonster->setVisible(false);
    if (withNext) {
        platform::Sprite* next = platform::Sprite::createWithSpriteFrameName("monster1.png");
        next->setAnchorPoint(Vec2(0.5f, 0));
        next->setScale(scale);
        next->setRotation(-60);
        next->setPosition(120, height);
        addChild(next);
        next->runAction(
            platform::Sequence::create(platform::MoveTo::create(0.5f, at),
                                       platform::CallFuncN::create([this](Node* n) { showMonster(n); })));
        next->runAction(platform::RotateBy::create(0.5f, 60));
    }
    platform::Sprite* beaten = platform::Sprite::createWithSpriteFrameName("monster2.png");
    beaten->setAnchorPoint(Vec2(0.5f, 0));
    beaten->setScale(scale);
    beaten->setPosition(at);
    addChild(beaten);
    beaten->runAction(platform::Sequence::create(platform::MoveTo::create(0.5f, Vec2(520, height)),
                                                 platform::RemoveSelf::create()));
    beaten->runAction(platform::RotateBy::create(0.5f, 60));
}

void EItemLayer::changeMonster(platform::Ref*) {
    if (!m_pMonster) return;
    EGameData* data = EGameData::getInstance();
    const float scale = monsterScale(data->getMonsterScore());
    m_pMonster->setScale(scale);
    killMonster(scale, true);

    if (!m_pIgnoreBadge) return;
    const int ignored = data->getMonsterIngore();
    char name[32];
    // Zero has no picture of its own here: picture 1 keeps the frame name valid while icon and
    // badge are hidden.
    std::snprintf(name, sizeof name, "item_star_%d_0.png", ignored != 0 ? ignored : 1);
    auto* icon = dynamic_cast<platform::Sprite*>(m_pIgnoreBadge->getChildByTag(kIgnoreIconTag));
    if (icon) {
        icon->setSpriteFrame(name);
        icon->setVisible(ignored != 0);
    }
    m_pIgnoreBadge->setVisible(ignored != 0);
}

void EItemLayer::showMonster(Node* node) {
    if (m_pMonster) m_pMonster->setVisible(true);
    if (node) node->removeFromParent();
}

namespace {
// The frame lookup only when the picture changes: the monster's picture is set every frame.
void showMonsterPicture(platform::Sprite* monster, const char* picture) {
    if (monster->getPictureName() != picture) monster->setSpriteFrame(picture);
}
}  // namespace

// The monster's hurt pictures alternate on this clock, kept until the game stops.
float EItemLayer::s_fMonsterShakeClock = 0;

void EItemLayer::tickMonster(float dt) {
    if (!m_pMonster) return;
    if (!m_bMonsterHit) {
        showMonsterPicture(m_pMonster, "monster0.png");
        return;
    }
    // The flag is cleared here, and the calm picture returns on the following tick.
    if (m_fHitTime <= 0) {
        m_bMonsterHit = false;
        return;
    }
    s_fMonsterShakeClock += dt;
    if (s_fMonsterShakeClock >= 0.3f && s_fMonsterShakeClock <= 0.6f) {
        showMonsterPicture(m_pMonster, "monster2.png");
    } else if (s_fMonsterShakeClock < 0.3f) {
        showMonsterPicture(m_pMonster, "monster1.png");
    } else {
        // Hit time is charged per full cycle, so a cycle is not cut short. With steps of 0.25 s
        // the pictures are monster1 at 0.25 and monster2 at 0.5, and at 0.75 the whole 0.75 is
        // taken off.
        m_fHitTime -= s_fMonsterShakeClock;
        s_fMonsterShakeClock = 0;
    }
}

void EItemLayer::changeTumBi(platform::Ref*) {
    if (!m_pMascot) return;
    m_pMascot->setSpriteFrame("tumbi3.png");
    m_pMascot->stopAllActions();
    // A stopped fade could have left the mascot partly transparent.
    m_pMascot->setOpacity(255);
    m_pMascot->setTag(kMascotHoldTag);
}

void EItemLayer::tumbiChange(Node*) {
    if (!m_pMascot) return;
    char name[32];
    std::snprintf(name, sizeof name, "tumbi%ld.png", lrand48() % 2);
    m_pMascot->setSpriteFrame(name);
    m_pMascot->setPosition(static_cast<float>(230 + lrand48() % 200), level_layout::hudTop() - 190);
    m_pMascot->runAction(platform::FadeTo::create(0.5f, 255));
}

void EItemLayer::NullReturn(Node*) {}

void EItemLayer::tickMascot() {
    if (!m_pMascot) return;
    const int64_t now = nowSeconds();
    if (m_pMascot->getTag() == kMascotHoldTag) m_iLastMascotTime = now;
    if (now - m_iLastMascotTime > 9) {
        m_iLastMascotTime = now;
        m_pMascot->runAction(
            platform::Sequence::create(platform::FadeTo::create(0.5f, 0),
                                       platform::CallFuncN::create([this](Node* n) { tumbiChange(n); })));
    }
}

void EItemLayer::mascotCheer() {
    if (!m_pMascot) return;
    // Also drops a pending tumbiChange, which would replace the cheering picture.
    m_pMascot->stopAllActions();
    m_pMascot->setOpacity(255);
    m_pMascot->setSpriteFrame("tumbi4.png");
    // A start time 5 s ahead stretches the usual wait of 10 whole seconds to about 15.
    m_iLastMascotTime = nowSeconds() + 5;
}
