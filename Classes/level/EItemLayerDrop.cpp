#include <algorithm>
#include <cstdio>

#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"
#include "data/ESound.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/scene/Sprite.h"

using platform::Node;
using platform::Vec2;

namespace {

constexpr int kPraiseZ = 100000;
constexpr int kSmokeZ = 99999;
constexpr int kCollectedCopyZ = 10008;
constexpr int kBottomRow = 8;
// A fall of one screen height takes this long.
constexpr float kScreenFallSeconds = 0.7f;
// Marks a piece's fall, so a new fall replaces the one still running.
constexpr int kFallActionTag = 0x5f41;

bool isFalling(const EItemList& falling, const Node* piece) {
    return std::any_of(falling.begin(), falling.end(),
                       [piece](const auto& item) { return item.get() == piece; });
}

// The praise picture and sound for a refill of `newPieces`, or none (level 0).
int praiseLevel(int newPieces) {
    if (newPieces >= 15) return 5;
    if (newPieces >= 13) return 4;
    if (newPieces >= 11) return 3;
    if (newPieces >= 9) return 2;
    if (newPieces >= 7) return 1;
    return 0;
}

}  // namespace

void EItemLayer::drop() {
    for (const auto& bucket : m_vecTong) bucket->removeFromParent();

    EItemLogic* logic = m_pItemLogic.get();
    EItemList moving;
    const int newPieces = logic->drop(moving);
    showPraise(newPieces);

    const float height = screen::windowHeight();
    const int wholeHeight = static_cast<int>(height);
    for (const auto& item : moving) {
        EItemBaseLogic* state = item->getEItemBaseLogic();
        if (state->getNewItem()) {
            item->setPositionY(item->getPositionY() + height + getPositionY());
            if (!item->getParent()) addChild(item.get(), item->getLocalZOrder());
            state->setNewItem(false);
        }
        state->setLocked(true);
        // New pieces start above the window: they are seen only once inside the board.
        item->setClipRect(board::boardRect(height));
        const Vec2 target = state->getTargetPosition();
        const float seconds =
            (item->getPositionY() - target.y) * kScreenFallSeconds / static_cast<float>(wholeHeight);
        platform::Action* fall =
            platform::Sequence::create(platform::MoveTo::create(seconds, target),
                                       platform::CallFuncN::create([this](Node* node) { dropFinish(node); }));
        fall->setTag(kFallActionTag);
        // A piece still falling (a refill during a fall, or listed twice) falls on to its new
        // target and is counted once: its old fall would never land.
        item->stopActionByTag(kFallActionTag);
        item->runAction(fall);
        if (isFalling(m_vecFalling, item.get())) continue;
        m_vecFalling.push_back(item);
        ++m_iFallingCount;
    }
    // The end bonus belongs to a won level: the rules also pause for an item (the colour
    // change's paint, the reshuffle), and a late refill landing then must not spend the steps.
    if (moving.empty() && logic->getPause() && levelPhaseWon(m_ePhase)) logic->endChangeType();
    // Nothing fell (blockers hold the gap): no landing will check the board, so check it now.
    if (moving.empty() && boardSettled()) checkForMove();

    logic->setReshuffled(false);
    runAction(platform::Sequence::create(platform::DelayTime::create(1.0f),
                                         platform::CallFunc::create([this] { addEndUI(); })));
}

void EItemLayer::dropAfter(float seconds) {
    ++m_iDropsDue;
    auto due = [this] {
        --m_iDropsDue;
        drop();
    };
    runAction(
        platform::Sequence::create(platform::DelayTime::create(seconds), platform::CallFunc::create(due)));
}

void EItemLayer::showPraise(int newPieces) {
    const int level = praiseLevel(newPieces);
    if (level == 0) return;
    const float height = screen::windowHeight();
    const Vec2 centre(320, height / 2);
    char name[32];

    std::snprintf(name, sizeof name, "goodScore_%d.png", level);
    platform::Sprite* praise = platform::Sprite::createWithSpriteFrameName(name);
    praise->setPosition(centre);
    praise->setScale(0);
    addChild(praise, kPraiseZ);
    praise->runAction(
        platform::Sequence::create(platform::ScaleTo::create(0.5f, 1.0f), platform::DelayTime::create(0.5f),
                                   platform::ScaleTo::create(0.3f, 0), platform::RemoveSelf::create()));
    std::snprintf(name, sizeof name, "surprise_%d.mp3", level);
    ESound::play(name);

    if (level < 4) return;
    platform::Sprite* smoke = platform::Sprite::createWithSpriteFrameName("yanwu.png");
    smoke->setPosition(centre);
    smoke->setScale(0.8f);
    addChild(smoke, kSmokeZ);
    smoke->runAction(platform::Sequence::create(platform::DelayTime::create(0.5f + 0.5f),
                                                platform::ScaleTo::create(0.3f, 0),
                                                platform::RemoveSelf::create()));
    mascotCheer();
}

void EItemLayer::dropFinish(Node* node) {
    auto* piece = dynamic_cast<EItemBase*>(node);
    if (!piece) return;
    EItemBaseLogic* state = piece->getEItemBaseLogic();

    if (state->getType() == ItemType_Star) {
        if (auto* star = dynamic_cast<EItemStar*>(piece)) star->dropFlash();
    }
    const platform::RefPtr<EItemBase> keep(piece);
    auto listed = std::find_if(m_vecFalling.begin(), m_vecFalling.end(),
                               [piece](const auto& item) { return item.get() == piece; });
    if (listed != m_vecFalling.end()) {
        m_vecFalling.erase(listed);
        --m_iFallingCount;
    }
    state->setLocked(false);
    piece->clearClipRect();
    m_fIceTimer = 0.4f;
    fallsSettled();

    const int kind = piece->getKind();
    if (static_cast<int>(state->getTilePosition().y) != kBottomRow || !isFoodKind(kind)) return;
    collectFallen(piece);
}

void EItemLayer::fallsSettled() {
    EItemLogic* logic = m_pItemLogic.get();
    if (m_iFallingCount < 1 && logic->getPause() && static_cast<int>(logic->getFireOrder()) > 0)
        logic->endChangeType();
    if (boardSettled()) checkForMove();
}

// A landing or an ice spread while a clear's refill is still due would judge a board with holes
// in it (all of it, after a big blast) and end the level for want of a move: the due drop checks.
bool EItemLayer::boardSettled() const {
    return m_iFallingCount < 1 && m_iDropsDue == 0 && !m_pItemLogic->getPause();
}

void EItemLayer::checkForMove() {
    m_pItemLogic->refreshItem();
    if (!m_pItemLogic->hasMove()) outOfMoves();
}

// A piece cleared or taken off the board during its fall never lands: it stops counting.
void EItemLayer::tickFalling() {
    const auto gone = [](const auto& item) {
        return !item->getParent() || !item->getActionByTag(kFallActionTag);
    };
    const auto from = std::remove_if(m_vecFalling.begin(), m_vecFalling.end(), gone);
    const int lost = static_cast<int>(m_vecFalling.end() - from);
    if (lost == 0) return;
    m_vecFalling.erase(from, m_vecFalling.end());
    if (m_iFallingCount < 1) return;  // refused taps took the count down already
    m_iFallingCount = std::max(m_iFallingCount - lost, 0);
    if (m_iFallingCount < 1) fallsSettled();
}

void EItemLayer::collectFallen(EItemBase* piece) {
    EItemLogic* logic = m_pItemLogic.get();
    const int kind = piece->getKind();
    m_fIceTimer = 1.5f;
    logic->removeFromArray(piece);

    char name[32];
    std::snprintf(name, sizeof name, "item_star_%d_0.png", kind);
    platform::Sprite* copy = platform::Sprite::createWithSpriteFrameName(name);
    copy->setPosition(piece->getPosition());
    copy->setScale(0.8f);
    addChild(copy, kCollectedCopyZ);
    copy->runAction(
        platform::Sequence::create(platform::MoveTo::create(0.8f, Vec2(29, level_layout::hudTop() - 45)),
                                   platform::RemoveSelf::create()));

    piece->clean(0);
    dropAfter(1.4f);
    logic->setEndDelay(logic->getEndDelay() + 1.0f);

    auto& targets = EGameData::getInstance()->m_mapTarget;
    auto target = targets.find(kind);
    if (target != targets.end() && target->second > 0) {
        --target->second;
        platform::NotificationCenter::getInstance().postNotification(notice::kRefreshLevelPoint);
    }
}

void EItemLayer::endDrop(platform::Ref*) {
    dropAfter(m_fDropDelay);
    m_fDropDelay = 0;
}

void EItemLayer::createProp(platform::Ref* object) {
    auto* prop = dynamic_cast<EItemBase*>(object);
    if (!prop) {
        PLATFORM_REPORT("EItemLayer::createProp prop is nullptr");
        return;
    }
    if (!prop->getParent()) addChild(prop, prop->getLocalZOrder());
}
