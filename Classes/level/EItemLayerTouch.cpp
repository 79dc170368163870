#include <algorithm>
#include <cmath>

#include "base/Notices.h"
#include "base/Shake.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "level/EItemLayer.h"
#include "platform/action/Actions.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/scene/Sprite.h"

using platform::Armature;
using platform::MovementEventType;
using platform::Node;
using platform::Vec2;

namespace {

constexpr int kColourItem = 3;
constexpr int kItemEffectZ = 10060;
constexpr int kBeamZ = 11000;
constexpr int kBlastZ = 10001;
constexpr int kBucketZ = 10086;
constexpr float kHitDelay = 0.3f;
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 5.0f;
constexpr int kShakeTag = 0x5a4b;
// A prop this close to the tap is the bucket that was tapped, not one of its targets.
constexpr float kTappedBucketRadius = 66.0f;

bool isLine(int kind) { return kind == Prop_Heng || kind == Prop_Shu; }
// A range test, so it relies on no other kind being numbered between the first and last bucket.
bool isBucket(int kind) { return kind >= Prop_Tong1 && kind <= Prop_Tong6; }
// Accepts null, which lets dropLogic() pass a second piece that may not exist.
bool isProp(const EItemBase* item) {
    return item && item->getEItemBaseLogic() && item->getEItemBaseLogic()->getType() == ItemType_Prop;
}

}  // namespace

void EItemLayer::touch(platform::Ref* object) {
    // A tap while the settings show only closes them, and the board goes on.
    if (m_bBoardPaused) {
        showSettings(false);
        return;
    }
    if (m_pMascot && m_pMascot->getTag() == -1) {
        m_pMascot->setSpriteFrame("tumbi1.png");
        m_pMascot->setTag(0);
    }

    EItemLogic* logic = m_pItemLogic.get();
    const int64_t now = platform::Clock::seconds();
    if (now - m_iLastTouchTime < 1 && !logic->getPause()) return;
    m_iLastTouchTime = now;

    auto* touchObject = dynamic_cast<platform::Touch*>(object);
    auto* piece = dynamic_cast<EItemBase*>(object);
    auto* button = dynamic_cast<platform::Button*>(object);

    if (!piece) {
        if (logic->getPause() && object) {
            m_iSelectItem = -1;
            return;
        }
        if (m_iFallingCount > 0) {
            m_iSelectItem = -1;
            --m_iFallingCount;
            return;
        }
        if (m_pEffectButton && m_pEffectButton->isVisible()) {
            showSettings(false);
            m_iSelectItem = -1;
            return;
        }
    }

    for (platform::Button* itemButton : m_pItemButton)
        if (itemButton) itemButton->setScale(1.0f);

    if (logic->getOpeningAnim() || (m_iSelectItem == kColourItem && m_iChangeColor == -1)) {
        if (m_pColorItem) m_pColorItem->setVisible(false);
        m_iSelectItem = -1;
        return;
    }

    m_bIceMaySpread = true;
    if (m_bBeforeFirstMove) {
        EManual::getInstance()->chargeLevel();
        m_bBeforeFirstMove = false;
    }

    Vec2 point;
    if (touchObject) {
        point = convertToNodeSpace(touchObject->getLocation());
    } else if (piece) {
        point = piece->getPosition() - Vec2(1, 1);
    } else if (button) {
        point = button->getTouchEndPosition();
    } else {
        return;
    }

    EItemList items;
    int groupSize = 0;
    logic->touch(point, items, groupSize, m_iSelectItem, m_iChangeColor);
    if (m_pColorItem) m_pColorItem->setVisible(false);

    if (!logic->getPause()) {
        const bool propFirst = !items.empty() && isProp(items.front().get());
        if (!propFirst) {
            if (items.empty() && (m_iSelectItem < 0 || m_iSelectItem == kColourItem)) {
                m_iSelectItem = -1;
                return;
            }
            if (logic->getComboMode() == 0 && (items.empty() || (groupSize < 2 && m_iSelectItem < 0))) {
                m_iSelectItem = -1;
                return;
            }
        }
    }
    dropLogic(items, point);
}

void EItemLayer::dropLogic(EItemList& items, const Vec2& point) {
    if (m_iSelectItem == kColourItem) {
        m_iSelectItem = -1;
        return;
    }
    // Only the colour change reaches here without pieces; anything else has nothing to animate.
    if (items.empty()) {
        m_iSelectItem = -1;
        m_iChangeColor = -1;
        return;
    }
    EItemLogic* logic = m_pItemLogic.get();
    EItemBase* first = items.front().get();
    EItemBase* second = items.size() > 1 ? items[1].get() : nullptr;
    const float t0 = static_cast<float>(first->getTime());
    const float endSeconds = static_cast<float>(static_cast<int>(logic->getFireOrder()));

    playItemEffect(first);

    float step = 0;  // 0: the elimination below does not run
    if (isProp(first)) {
        const int a = first->getKind();
        const int b = second ? second->getKind() : 0;
        const Vec2 at = first->getPosition();
        const bool pair = m_iSelectItem == -1 && isProp(second);
        // A bucket only combines when the rules made a combination of it; a bucket merely
        // reached by a bomb's square is an ordinary bomb with a chain.
        const bool bucketPair = pair && logic->getComboMode() != 0 &&
                                ((isBucket(a) && b >= Prop_Heng && b <= Prop_Bomb) ||
                                 (isBucket(b) && a >= Prop_Heng && a <= Prop_Bomb));
        if (bucketPair) {
            startBucketCombination(isBucket(a) ? first : second, isBucket(a) ? second : first, t0,
                                   endSeconds);
            return;
        }
        if (pair && isLine(a) && isLine(b)) {
            addPropEffect("henshu1", at, kBeamZ, endSeconds)->setRotationSkewY(180);
            addPropEffect("henshu1", at, kBeamZ, endSeconds)->setRotation(90);
            step = 0.04f;
        } else if (pair && ((a == Prop_Bomb && isLine(b)) || (b == Prop_Bomb && isLine(a)))) {
            for (float d : {-65.0f, 0.0f, 65.0f}) {
                addPropEffect("henshu1", at + Vec2(0, d), kBeamZ, endSeconds)->setRotationSkewY(180);
                addPropEffect("henshu1", at + Vec2(d, 0), kBeamZ, endSeconds)->setRotation(90);
            }
            shakeLayer();
            step = 0.01f;
        } else if (pair && a == Prop_Bomb && b == Prop_Bomb) {
            addPropEffect("zadan1", at, kBlastZ, endSeconds)->setScale(2.1f);
            shakeLayer();
            step = 0.015f;
        } else if (pair && isBucket(a) && isBucket(b)) {
            step = 0.05f;
        } else if (a == Prop_Heng) {
            addPropEffect("henshu1", at, kBeamZ, endSeconds)->setRotationSkewY(180);
            step = 0.05f;
        } else if (a == Prop_Shu) {
            addPropEffect("henshu1", at, kBeamZ, endSeconds)->setRotation(90);
            step = 0.05f;
        } else if (a == Prop_Bomb) {
            addPropEffect("zadan1", at, kBlastZ, endSeconds)->setScale(1.3f);
            step = 0.05f;
        }
    } else {
        step = 0.05f;
    }

    float acc = 0;
    if (step > 0) {
        for (const auto& item : items) {
            countClearedTarget(item.get());
            acc += step;
            item->clean(acc + t0);
            scheduleHit(item.get(), acc + t0 + kHitDelay);
        }
    } else if (isProp(first) && isBucket(first->getKind())) {
        ESound::play("propClear_tong.mp3");
        acc = 1.0f;
        const float count = static_cast<float>(items.size());
        for (const auto& item : items) {
            countClearedTarget(item.get());
            acc += 0.03f;
            const Vec2 offset = item->getPosition() - point;
            if (isProp(item.get()) && offset.length() < kTappedBucketRadius) {
                item->setLocalZOrder(kBucketZ);
                item->cleanByTong(count * 0.05f + acc);
            } else {
                item->cleanByTongItem(acc, offset);
            }
        }
        acc += 0.5f;
    }

    m_fHitTime = acc;
    platform::NotificationCenter::getInstance().postNotification(notice::kRefreshLevelPoint);
    if (endSeconds == 0) {
        dropAfter(acc + 0.2f + t0);
    } else if (logic->getPause()) {
        m_fDropDelay = acc + 1.0f + t0 + logic->getEndDelay();
    }
    m_iSelectItem = -1;
    m_iChangeColor = -1;
}

// Expects the selection to be still set. Item 0 plays in place and is removed through
// aniEndCallBack(); items 1 and 2 sweep along the piece's row or column for 0.4 seconds and are
// removed when the move ends, whatever their movement is doing.
void EItemLayer::playItemEffect(EItemBase* first) {
    static const char* const kEffects[] = {"cuizhi", "jiac1", "huoqiu1"};
    if (m_iSelectItem < 0 || m_iSelectItem > 2) return;
    Armature* effect = Armature::create(kEffects[m_iSelectItem]);
    const Vec2 at = first->getPosition();
    addChild(effect, kItemEffectZ);
    effect->getAnimation()->play(EItemBase::kMovement);
    switch (m_iSelectItem) {
        case 0:
            effect->setPosition(at);
            effect->getAnimation()->setMovementEventCallFunc(
                [this](Armature* armature, MovementEventType type, const std::string& movementId) {
                    aniEndCallBack(armature, type, movementId);
                });
            break;
        case 1:
            effect->setPosition(30, at.y);
            effect->runAction(platform::Sequence::create(platform::MoveBy::create(0.4f, Vec2(600, 0)),
                                                         platform::RemoveSelf::create()));
            break;
        default:
            effect->setPosition(at.x, 50);
            effect->runAction(platform::Sequence::create(platform::MoveBy::create(0.4f, Vec2(0, 650)),
                                                         platform::RemoveSelf::create()));
            break;
    }
}

Armature* EItemLayer::addPropEffect(const std::string& name, const Vec2& at, int z, float wait) {
    // An armature missing from the pack comes back empty (drawn as nothing, its movement ends
    // at once), so a move never waits on art.
    Armature* effect = Armature::create(name);
    // Hidden until aniDelayStart() shows it, so a waiting effect does not appear as a still
    // picture. The caller may still rotate or scale the returned armature during the wait.
    effect->setVisible(false);
    effect->setAnchorPoint(Vec2(0.5f, 0.5f));
    effect->setPosition(at);
    addChild(effect, z);
    effect->runAction(
        platform::Sequence::create(platform::DelayTime::create(wait),
                                   platform::CallFuncN::create([this](Node* node) { aniDelayStart(node); })));
    return effect;
}

void EItemLayer::shakeLayer() {
    // A shake puts the layer back where it found it; one started over another would find the
    // layer displaced and leave it there, so the running one is stopped (and so undone) first.
    stopActionByTag(kShakeTag);
    Shake* shake = Shake::create(kShakeSeconds, kShakeStrength);
    shake->setTag(kShakeTag);
    runAction(shake);
}

// Lowers up to two separate targets for one piece: the water count of its tile and the count of
// its own kind. Neither goes below zero.
void EItemLayer::countClearedTarget(EItemBase* piece) {
    EGameData* data = EGameData::getInstance();
    auto& targets = data->m_mapTarget;
    const Vec2 tile = piece->getEItemBaseLogic()->getTilePosition();
    const int column = static_cast<int>(tile.x);
    const int row = static_cast<int>(tile.y);
    auto water = targets.find(13);
    if (water != targets.end() && column >= 0 && column < 9 && row >= 0 && row < 9 &&
        data->m_iBlisters[row][column] == 1) {
        // Marks are stored row by row, nine to a row, so row 2, column 3 is index 21. A visible
        // mark means the tile has not been counted yet; hiding it keeps a later piece on the same
        // tile from counting again.
        platform::Sprite* mark = m_pWaterMark[row * 9 + column];
        const int kind = piece->getKind();
        const bool colourPiece = piece->getEItemBaseLogic()->getType() == ItemType_Star &&
                                 kind >= Star_Colour1 && kind <= Star_Colour6;
        if (mark && mark->isVisible() && colourPiece) {
            mark->setVisible(false);
            if (water->second > 0) --water->second;
        }
    }
    auto colour = targets.find(piece->getKind());
    if (colour != targets.end() && colour->second > 0) --colour->second;
}

// The action runs on the piece itself, which is how the callback receives the piece that was hit.
void EItemLayer::scheduleHit(EItemBase* piece, float delay) {
    piece->runAction(platform::Sequence::create(
        platform::DelayTime::create(delay),
        platform::CallFuncN::create([this](Node* node) { createHitMonster(node); })));
}

void EItemLayer::aniDelayStart(Node* node) {
    auto* effect = dynamic_cast<Armature*>(node);
    if (!effect) return;
    if (effect->getArmatureName() == "henshu1") {
        ESound::play("propClear_hengshu.mp3");
    } else if (effect->getArmatureName() == "zadan1") {
        shakeLayer();
        ESound::play("propClear_boom.mp3");
    }
    effect->setVisible(true);
    effect->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, MovementEventType type, const std::string& movementId) {
            aniEndCallBack(armature, type, movementId);
        });
    effect->getAnimation()->play(EItemBase::kMovement);
}

void EItemLayer::aniEndCallBack(Armature* armature, MovementEventType type, const std::string& movementId) {
    if (!armature || movementId != EItemBase::kMovement) return;
    // A looping movement is accepted at the end of its first pass and stopped, so it too plays
    // once. Removal comes 0.1 seconds later, outside the armature's own callback.
    if (type != MovementEventType::COMPLETE && type != MovementEventType::LOOP_COMPLETE) return;
    armature->getAnimation()->stop();
    armature->runAction(platform::Sequence::create(
        platform::DelayTime::create(0.1f),
        platform::CallFuncN::create([this](Node* node) { showScoreFinish(node); })));
}

void EItemLayer::showScoreFinish(Node* node) {
    if (node) node->removeFromParent();
}

// Degrees clockwise from straight up: (0,0) to (1,1) gives 45 and straight down gives 180. Equal
// points give 0. Straight left gives 270, but other leftward directions come from atan2 as
// negatives, such as -135 for (-1,-1), so a caller comparing angles must allow for both forms.
float EItemLayer::getAngle(const Vec2& from, const Vec2& to) {
    const float dy = to.y - from.y;
    const float dx = to.x - from.x;
    if (dy == 0) {
        if (dx < 0) return 270;
        if (dx > 0) return 90;
        return 0;
    }
    if (dx == 0) return dy > 0 ? 0 : 180;
    return static_cast<float>(std::atan2(dx, dy) * 180 / 3.14159);
}
