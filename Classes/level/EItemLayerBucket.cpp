/*
 * Plays the combination of a bucket with another piece, from the merge to the refill. Starting it
 * pauses the rules and sends one spark to each target; each arriving spark swaps its target for a
 * prop and queues that prop. After the last spark, endTongClear fires the queue one prop per pass
 * and, once it is empty, schedules the drop and releases the rules. The bucket's index ties the
 * steps together: it selects the entry in the three parallel bucket vectors and travels in node
 * tags.
 */
#include <algorithm>

#include "base/Notices.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "level/EItemLayer.h"
#include "platform/action/Actions.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/Sprite.h"

using platform::Armature;
using platform::Node;
using platform::Vec2;

namespace {

constexpr int kSparkZ = 111111;
// A spark's tag packs two indices: target 5 of bucket 2 gets 2 * 100 + 5 = 205, and tongTouchMove
// gets them back as 205 / 100 = 2 and 205 % 100 = 5. Target indices must stay below 100, or a tag
// would point into the next bucket.
constexpr int kSparkTagsPerBucket = 100;
constexpr int kBeamZ = 11000;
constexpr int kBlastZ = 10001;

bool listed(const EPropList& list, const EItemBase* item) {
    return std::any_of(list.begin(), list.end(), [item](const auto& entry) { return entry.get() == item; });
}

}  // namespace

void EItemLayer::startBucketCombination(EItemBase* bucket, EItemBase* other, float t0, float endSeconds) {
    EItemLogic* logic = m_pItemLogic.get();
    const int k = static_cast<int>(m_vecTong.size());
    m_vecTong.emplace_back(bucket);
    // One list and one mode per bucket: a bucket's targets and the props it makes are its own
    // however many buckets the level sees, and whatever the rules decide in the meantime.
    m_vecTongTargets.resize(m_vecTong.size());
    m_vecTongModes.resize(m_vecTong.size());
    m_vecTongModes[k] = logic->getComboMode();

    // endTongMove reads this tag to find the bucket that the piece has merged into.
    other->setTag(k);
    other->runAction(
        platform::Sequence::create(platform::MoveTo::create(0.5f, bucket->getPosition()),
                                   platform::CallFuncN::create([this](Node* node) { endTongMove(node); })));
    logic->removeFromArray(other);

    // Must be queued before synTongLogic, which cancels it with stopAllActions when there are no
    // targets; queued afterwards, the spin would still start.
    bucket->runAction(
        platform::Sequence::create(platform::DelayTime::create(0.8f),
                                   platform::CallFuncN::create([this](Node* node) { shackFinish(node); })));
    synTongLogic(k);
    logic->setPause(true);

    if (endSeconds >= 1 && logic->getPause()) m_fDropDelay = t0 + 1.0f + logic->getEndDelay();
}

void EItemLayer::synTongLogic(int bucket) {
    if (bucket < 0 || bucket >= static_cast<int>(m_vecTong.size())) return;
    EItemLogic* logic = m_pItemLogic.get();
    EItemList& targets = m_vecTongTargets[bucket];
    targets = logic->getComboTargets();
    const Vec2 from = m_vecTong[bucket]->getPosition();
    for (size_t i = 0; i < targets.size(); ++i) {
        platform::Sprite* spark = platform::Sprite::createWithSpriteFrameName("MonsterHit.png");
        spark->setTag(bucket * kSparkTagsPerBucket + static_cast<int>(i));
        spark->setPosition(from);
        spark->setScale(0);
        addChild(spark, kSparkZ);
        // Spark i lands 0.5 + 0.2 * i + 0.1 + 0.4 seconds after the start: the first at 1.0 s, the
        // fourth (i = 3) at 1.6 s. Landing in index order is what lets tongTouchMove treat the
        // highest index as the end.
        spark->runAction(platform::Sequence::create(
            platform::DelayTime::create(0.2f * static_cast<float>(i) + 0.5f),
            platform::ScaleTo::create(0.1f, 1.0f), platform::MoveTo::create(0.4f, targets[i]->getPosition()),
            platform::CallFuncN::create([this](Node* node) { tongTouchMove(node); })));
    }
    // No piece of the colour is left: nothing would ever end the combination, and the rules
    // would stay paused for good.
    if (targets.empty()) {
        m_vecTong[bucket]->stopAllActions();
        runAction(platform::Sequence::create(platform::DelayTime::create(0.5f),
                                             platform::CallFunc::create([this] { endTongClear(); })));
    }
}

void EItemLayer::tongTouchMove(Node* node) {
    if (!node) return;
    // Both indices are read before the spark leaves its parent, which may hold the last reference
    // to it.
    const int k = node->getTag() / kSparkTagsPerBucket;
    const size_t i = static_cast<size_t>(node->getTag() % kSparkTagsPerBucket);
    node->removeFromParent();
    if (k < 0 || k >= static_cast<int>(m_vecTongTargets.size()) || i >= m_vecTongTargets[k].size()) return;
    EItemLogic* logic = m_pItemLogic.get();
    EItemBase* piece = m_vecTongTargets[k][i].get();

    int kind = m_vecTongModes[k];
    // Either line kind is drawn again for each target, so one combination can mix both directions;
    // other kinds stay as recorded.
    if (kind == Prop_Heng || kind == Prop_Shu) kind = lrand48() % 2 == 0 ? Prop_Heng : Prop_Shu;
    const Vec2 tile = piece->getEItemBaseLogic()->getTilePosition();
    EItemProp* prop = logic->createPointProp(static_cast<int>(tile.x), static_cast<int>(tile.y), kind);
    piece->setVisible(false);
    piece->removeFromParent();
    if (prop) logic->getPropQueue().emplace_back(prop);

    // The last spark stops the bucket's spin and, half a second later, starts the firing. Earlier
    // sparks only fill the queue.
    if (i + 1 == m_vecTongTargets[k].size()) {
        m_vecTong[k]->stopAllActions();
        runAction(platform::Sequence::create(platform::DelayTime::create(0.5f),
                                             platform::CallFunc::create([this] { endTongClear(); })));
    }
}

void EItemLayer::endTongMove(Node* node) {
    if (!node) return;
    const int k = node->getTag();
    if (k >= 0 && k < static_cast<int>(m_vecTong.size())) m_vecTong[k]->setScale(1.3f);
    node->setVisible(false);
    node->removeFromParent();
}

// Queues itself again after each turn of 1200 degrees in 0.8 s, so the spin ends only when
// something else stops the bucket's actions or removes the bucket.
void EItemLayer::shackFinish(Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(
        platform::Sequence::create(platform::RotateBy::create(0.8f, 1200),
                                   platform::CallFuncN::create([this](Node* n) { shackFinish(n); })));
}

// One pass fires the prop at the front of the queue and calls this again 0.6 s later. Three props
// that do not hit one another fire at 0, 0.6 and 1.2 s; the pass at 1.8 s finds the queue empty
// and finishes.
void EItemLayer::endTongClear() {
    EItemLogic* logic = m_pItemLogic.get();
    auto& center = platform::NotificationCenter::getInstance();
    EPropList& queue = logic->getPropQueue();
    if (queue.empty()) {
        // Scheduled before the pause is lifted, so the refill already counts as due when the rules
        // run again and boardSettled does not report a quiet board in between.
        dropAfter(0.5f);
        if (EItemBase* bucket = logic->getComboTong()) {
            logic->removeFromArray(bucket);
            bucket->setVisible(false);
            bucket->removeFromParent();
        }
        logic->setPause(false);
        center.postNotification(notice::kRefreshLevelPoint);
        return;
    }

    center.postNotification(notice::kRefreshLevelPoint);
    // This reference keeps the prop alive after its queue entry is erased; its kind and position
    // are still needed for the effect below.
    platform::RefPtr<EItemProp> fired = queue.front();
    EItemList result;
    int count = 0;
    int noItem = EItemLogic::kNoItem;
    logic->touch(fired->getPosition(), result, count, noItem, 0);
    logic->removeFromArray(fired.get());
    queue.erase(queue.begin());
    // Queued props caught in this blast are cleared with the other hit pieces, so they leave the
    // queue here and do not fire a second time on their own.
    for (const auto& item : result) {
        if (!listed(queue, item.get())) continue;
        logic->removeFromArray(item.get());
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [&item](const auto& entry) { return entry.get() == item.get(); }),
                    queue.end());
    }

    Armature* effect = nullptr;
    switch (fired->getKind()) {
        case Prop_Shu:
            effect = Armature::create("henshu1");
            effect->setRotation(90);
            addChild(effect, kBeamZ);
            break;
        case Prop_Bomb:
            effect = Armature::create("zadan1");
            effect->setScale(1.3f);
            addChild(effect, kBlastZ);
            break;
        case Prop_Heng:
            effect = Armature::create("henshu1");
            effect->setRotationSkewY(180);
            addChild(effect, kBeamZ);
            break;
        default:
            break;
    }
    if (effect) {
        effect->setAnchorPoint(Vec2(0.5f, 0.5f));
        effect->setPosition(fired->getPosition());
        effect->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, platform::MovementEventType type, const std::string& movementId) {
                aniEndCallBack(armature, type, movementId);
            });
        effect->getAnimation()->play(EItemBase::kMovement);
    }

    // Pieces are staggered by 0.05 s in result order: the first is cleaned with 0.05 and hits the
    // monster at 0.35 s, the third with 0.15 and at 0.45 s.
    float acc = 0;
    for (const auto& item : result) {
        countClearedTarget(item.get());
        acc += 0.05f;
        item->clean(acc);
        scheduleHit(item.get(), acc + 0.3f);
    }
    runAction(platform::Sequence::create(platform::DelayTime::create(0.6f),
                                         platform::CallFunc::create([this] { endTongClear(); })));
}

const EItemList& EItemLayer::getTongTargets(int bucket) const {
    // A static empty list gives a bad index something valid to refer to. A reference to a real
    // entry lasts only until the next combination, whose resize may move the lists.
    static const EItemList kNone;
    if (bucket < 0 || bucket >= static_cast<int>(m_vecTongTargets.size())) return kNone;
    return m_vecTongTargets[bucket];
}
