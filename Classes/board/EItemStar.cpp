#include "board/EItemStar.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ECreate.h"
#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStarLogic.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/scene/SpriteFrameCache.h"

using platform::Armature;
using platform::NotificationCenter;
using platform::Sprite;
using platform::Vec2;

namespace {
constexpr int kTipsZ = EItemBase::kPictureZ;
constexpr float kRefreshInterval = 0.2f;
// Where an ordinary picture stands: bottom centre, 33 points below the cell centre.
const Vec2 kPictureAnchor(0.5f, 0.0f);
const Vec2 kPicturePosition(0, -33);

std::string format(const char* pattern, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// "item_star_<kind>_<mark>.png", formatted and looked up once per kind and mark: every piece
// compares its picture with it five times a second, and every new piece shows mark 0.
platform::ResolvedFrame& markedPicture(int kind, int mark) {
    // The colours and their marks directly, the rest (blockers, food) by key.
    constexpr int kTableKinds = 16;
    constexpr int kTableMarks = 8;
    static platform::ResolvedFrame* table[kTableKinds][kTableMarks] = {};
    static std::unordered_map<std::uint64_t, platform::ResolvedFrame> names;
    const bool inTable = kind >= 0 && kind < kTableKinds && mark >= 0 && mark < kTableMarks;
    if (inTable && table[kind][mark]) return *table[kind][mark];
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32) |
                              static_cast<std::uint32_t>(mark);
    auto found = names.find(key);
    if (found == names.end())
        found = names.emplace(key, platform::ResolvedFrame(format("item_star_%d_%d.png", kind, mark))).first;
    if (inTable) table[kind][mark] = &found->second;  // map nodes never move
    return found->second;
}

void showPicture(Sprite* sprite, platform::ResolvedFrame& picture) {
    sprite->setSpriteFrame(picture.get(), picture.name);
}

// The pieces in a running scene, refreshed together by one timer: a timer per piece cost
// every new piece a scheduler entry and a callback of its own. A piece is listed from its
// entry to its exit (or its end), which is when its own timer would have run.
class RefreshList {
public:
    static RefreshList& instance() {
        static RefreshList* list = new RefreshList();  // pieces released at exit still leave it
        return *list;
    }
    void add(EItemStar* piece, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(m_pieces.size());
        m_pieces.push_back({piece, &slot});
        platform::Scheduler& scheduler = platform::Director::getInstance().getScheduler();
        // A director reset drops every timer along with its scheduler.
        if (m_serial != scheduler.serial()) {
            m_serial = scheduler.serial();
            scheduler.schedule([this](float dt) { refresh(dt); }, this, kRefreshInterval,
                               platform::Scheduler::kRepeatForever, 0.0f, false, kKey);
        }
    }
    void remove(int& slot) {
        if (slot < 0) return;
        Entry last = m_pieces.back();
        m_pieces[static_cast<std::size_t>(slot)] = last;
        *last.slot = slot;
        m_pieces.pop_back();
        slot = -1;
    }

private:
    struct Entry {
        EItemStar* piece;
        int* slot;
    };
    static constexpr const char* kKey = "EItemStar.refresh";
    void refresh(float dt) {
        // A refresh changes pictures only: no piece enters or leaves meanwhile.
        for (const Entry& entry : m_pieces) entry.piece->update(dt);
    }
    std::vector<Entry> m_pieces;
    unsigned m_serial = 0;
};
}  // namespace

EItemStar* EItemStar::create(int kind) {
    return eCreate<EItemStar>("EItemStar", "create", [kind](EItemStar* star) { return star->init(kind); });
}

EItemStar::EItemStar() : m_pStarLogic(EItemStarLogic::create()) {}

EItemStar::~EItemStar() {
    RefreshList::instance().remove(m_iRefreshSlot);
    NotificationCenter::getInstance().removeAllObservers(this);
}

bool EItemStar::init(int kind) {
    if (!EItemBase::init()) return false;

    if (isFruitKind(kind)) {
        if (isFruitTopLeft(kind)) {
            // The whole fruit is drawn by its top-left part, hanging from the cell's corner.
            showPicture(m_pPicture, markedPicture(kind, 0));
            m_pPicture->setAnchorPoint(Vec2(0, 1));
            m_pPicture->setPosition(-33, 33);
            static const Vec2 kFlowerPositions[3] = {Vec2(40, 65), Vec2(58, 80), Vec2(85, 70)};
            for (int i = 0; i < 3; ++i) {
                m_pFlowers[i] = Sprite::createWithSpriteFrameName("flower.png");
                m_pFlowers[i]->setPosition(kFlowerPositions[i]);
                m_pPicture->addChild(m_pFlowers[i], 0, i + 1);
            }
        }
    } else if (kind > kPropPictureKindBase) {
        m_pPicture->setSpriteFrame(format("item_prop_%d.png", kind % kPropPictureKindBase));
        m_pPicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    } else if (kind != Star_Hole) {
        showPicture(m_pPicture, markedPicture(kind, 0));
        m_pPicture->setAnchorPoint(kPictureAnchor);
        m_pPicture->setPosition(kPicturePosition);
    }

    m_pLogic->setType(ItemType_Star);
    m_pStarLogic->setType(kind);

    if (isFruitKind(kind)) m_iDelNum = 3;
    if (isFoodKind(kind)) {
        // Food shimmers for its whole life, with the movement's own length and loop flag.
        Armature* tips = getTipsAnim();
        tips->setVisible(true);
        tips->getAnimation()->play(kMovement);
    }
    return true;
}

Armature* EItemStar::getTipsAnim() const {
    if (m_pTipsAnim) return m_pTipsAnim;
    auto* self = const_cast<EItemStar*>(this);
    Armature* tips = Armature::create("tishi");
    tips->setVisible(false);
    self->addChild(tips, kTipsZ);
    self->m_pTipsAnim = tips;
    self->m_bPictureStirred = true;
    return tips;
}

int EItemStar::getKind() const { return m_pStarLogic ? m_pStarLogic->getType() : 0; }

void EItemStar::setEItemStarLogic(EItemStarLogic* logic) { m_pStarLogic = logic; }

void EItemStar::onEnter() {
    EItemBase::onEnter();
    RefreshList::instance().add(this, m_iRefreshSlot);
    NotificationCenter& centre = NotificationCenter::getInstance();
    centre.addObserver(this, notice::kStarReset, [this](platform::Ref* object) { reset(object); });
    centre.addObserver(this, notice::kTipsBegin, [this](platform::Ref* object) { beginTips(object); });
    centre.addObserver(
        this, notice::kTipsEnd, [this](platform::Ref* object) { endTips(object); }, nullptr,
        &m_bPictureStirred);
}

void EItemStar::onExit() {
    NotificationCenter& centre = NotificationCenter::getInstance();
    centre.removeObserver(this, notice::kStarReset);
    centre.removeObserver(this, notice::kTipsBegin);
    centre.removeObserver(this, notice::kTipsEnd);
    RefreshList::instance().remove(m_iRefreshSlot);
    EItemBase::onExit();
}

void EItemStar::update(float) { refreshPicture(); }

void EItemStar::refreshPicture() {
    int kind = getKind();
    if (m_iCoverType >= 0 && kind != Star_Hole && !isFruitKind(kind) && kind <= 9999) {
        platform::ResolvedFrame& picture = markedPicture(kind, m_iCoverType);
        if (m_pPicture->getPictureName() != picture.name) showPicture(m_pPicture, picture);
    }
    // The flowers exist only on a piece built as a top-left part; one that became it later
    // through a kind change has none.
    if (isFruitTopLeft(kind) && m_pFlowers[2]) {
        if (m_iDelNum <= 2) m_pFlowers[2]->setVisible(false);
        if (m_iDelNum <= 1) m_pFlowers[1]->setVisible(false);
    }
}

void EItemStar::reset(platform::Ref* object) {
    if (object != this) return;
    m_pPicture->setSpriteFrame(format("item_star_%d.png", getKind()));
}

void EItemStar::beginTips(platform::Ref* object) {
    if (object != this) return;
    Armature* tips = getTipsAnim();
    tips->setVisible(true);
    tips->getAnimation()->play(kMovement);
    butFinish();
}

void EItemStar::butFinish() {
    m_bPictureStirred = true;
    m_pPicture->stopAllActions();
    m_pPicture->setPosition(kPicturePosition);
    // One round of the wobble, repeated until the hint ends.
    m_pPicture->runAction(platform::RepeatForever::create(platform::Sequence::create(
        platform::ScaleTo::create(0.5f, 1), platform::ScaleTo::create(0.4f, 0.94f, 1.06f),
        platform::ScaleTo::create(0.4f, 1.02f, 0.98f), platform::ScaleTo::create(0.2f, 0.97f, 1.03f),
        platform::ScaleTo::create(0.2f, 1, 1))));
}

void EItemStar::endTips(platform::Ref*) {
    // The notice reaches every piece (awake: m_bPictureStirred) and most show no hint and no
    // motion: nothing to end.
    if (!m_bPictureStirred && !m_pTipsAnim) return;
    if (isFoodKind(getKind())) return;
    const bool tipsShown =
        m_pTipsAnim && (m_pTipsAnim->isVisible() || m_pTipsAnim->getAnimation()->isPlaying());
    if (!tipsShown && m_pPicture->getNumberOfRunningActions() == 0 && m_pPicture->getScaleX() == 1 &&
        m_pPicture->getScaleY() == 1) {
        if (!m_pTipsAnim) m_bPictureStirred = false;  // settled by itself: asleep until the next action
        return;
    }
    if (m_pTipsAnim) {
        m_pTipsAnim->getAnimation()->stop();
        m_pTipsAnim->setVisible(false);
    }
    m_pPicture->stopAllActions();
    m_pPicture->setScale(1);
    if (!m_pTipsAnim) m_bPictureStirred = false;
}

void EItemStar::dropFlash() {
    m_bPictureStirred = true;
    m_pPicture->stopAllActions();
    m_pPicture->setPosition(kPicturePosition);
    // The sequence ends by itself after its last part, which leaves the picture unscaled.
    m_pPicture->runAction(platform::Sequence::create(
        platform::ScaleTo::create(0, 1.15f, 0.8f), platform::ScaleTo::create(0.2f, 1.05f, 0.93f),
        platform::ScaleTo::create(0.3f, 0.97f, 1.03f), platform::ScaleTo::create(0.2f, 1, 1),
        platform::ScaleTo::create(0.18f, 1.07f, 0.94f), platform::ScaleTo::create(0.15f, 1, 1)));
}

Sprite* EItemStar::getFlower(int index) const {
    if (index < 0 || index > 2) return nullptr;
    return m_pFlowers[index];
}
