#include "board/EItemBase.h"

#include "board/EItemBaseLogic.h"
#include "data/ESound.h"
#include "platform/action/Actions.h"

using platform::Armature;
using platform::MovementEventType;
using platform::Node;
using platform::Sprite;
using platform::Vec2;

namespace {
constexpr int kClearAnimZ = EItemBase::kPictureZ + 1;
constexpr int kBreakAnimZ = 10021;
constexpr int kMonsterHitZ = 111111;
// Clearing waits for the burst to complete, so it is played once whatever its data says.
constexpr int kOnce = 0;
constexpr float kLeaveMargin = 0.05f;
}  // namespace

EItemBase::EItemBase() : m_pLogic(EItemBaseLogic::create()) {}

EItemBase::~EItemBase() = default;

void EItemBase::onEnter() { ESprite::onEnter(); }

void EItemBase::onExit() { ESprite::onExit(); }

bool EItemBase::init() {
    if (!ESprite::init()) return false;
    m_pPicture = Sprite::create();
    addChild(m_pPicture, kPictureZ);
    return true;
}

// Builds the burst on first use, hidden, and returns the same one afterwards. The const_cast lets
// this const getter attach and remember it.
Armature* EItemBase::getClearAnim() const {
    if (m_pClearAnim) return m_pClearAnim;
    auto* self = const_cast<EItemBase*>(this);
    Armature* burst = Armature::create("yuans3");
    burst->setVisible(false);
    burst->setScale(1);
    burst->getAnimation()->setMovementEventCallFunc(
        [self](Armature* armature, MovementEventType type, const std::string& movementId) {
            self->movementCallBack(armature, type, movementId);
        });
    self->addChild(burst, kClearAnimZ);
    self->m_pClearAnim = burst;
    return burst;
}

// Null is accepted here: runAni tests the pointer and then plays the common burst.
void EItemBase::setEItemBaseLogic(EItemBaseLogic* logic) { m_pLogic = logic; }

void EItemBase::clean(float delay) {
    hideGlow();
    runAction(platform::Sequence::create(platform::DelayTime::create(delay),
                                         platform::CallFunc::create([this] { runAni(); })));
}

void EItemBase::runAni() {
    ESound::play("baseClear.ogg");
    bool piece = m_pLogic && m_pLogic->getType() == ItemType_Star;
    const char* breakAnim = nullptr;
    if (piece && getKind() == Star_Ice) breakAnim = "bingkuai1";
    if (piece && getKind() == Star_Wood) breakAnim = "tukuai1";
    if (breakAnim) {
        Armature* armature = Armature::create(breakAnim);
        armature->setPosition(0, 0);
        armature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& movementId) {
                movementCallBack(a, type, movementId);
            });
        addChild(armature, kBreakAnimZ);
        armature->getAnimation()->play(kMovement, -1, kOnce);
        setLocalZOrder(getLocalZOrder() + 10);
        m_pPicture->setVisible(false);
        return;
    }
    m_pPicture->setVisible(false);
    Armature* burst = getClearAnim();
    burst->setVisible(true);
    burst->getAnimation()->play(kMovement, -1, kOnce);
}

void EItemBase::movementCallBack(Armature* armature, MovementEventType type, const std::string& movementId) {
    // Other events, and the end of any other movement, must not remove the item.
    if (type != MovementEventType::COMPLETE || movementId != kMovement) return;
    armature->getAnimation()->stop();
    armature->setVisible(false);
    // The sequence runs on the item, so the node handed to remove is the item, not the armature.
    // The short delay also keeps the armature from being taken down inside its own callback.
    runAction(platform::Sequence::create(platform::DelayTime::create(0.1f),
                                         platform::CallFuncN::create([this](Node* node) { remove(node); })));
}

// These three helpers take the node as a parameter to fit CallFuncN, and ignore null. remove
// detaches the node itself, while clear detaches only its children.
void EItemBase::hide(Node* node) {
    if (node) node->setVisible(false);
}

void EItemBase::remove(Node* node) {
    if (node) node->removeFromParent();
}

void EItemBase::clear(Node* node) {
    if (node) node->removeAllChildren();
}

void EItemBase::cleanByTong(float time) {
    hideGlow();
    m_fSpinTime = time - 0.3f;
    shackFinish(m_pPicture);
}

void EItemBase::shackFinish(Node*) {
    m_bPictureStirred = true;
    // An action still running on the picture would compete with the spin and the fade.
    m_pPicture->stopAllActions();
    m_pPicture->runAction(platform::Sequence::create(
        platform::Spawn::create(platform::RotateBy::create(0.8f, 1200), platform::FadeTo::create(0.8f, 0)),
        platform::CallFuncN::create([this](Node* node) { shackEnd(node); })));
}

void EItemBase::shackEnd(Node*) {
    // A colour clear shorter than its own spin would give negative durations: they start at 0.
    float spin = m_fSpinTime > 0 ? m_fSpinTime : 0;
    // The fade takes the last half second of the spin time. With a time of 1.5, cleanByTong stores
    // 1.2, so the fade starts at 0.7 and ends at 1.2, and the item leaves at 1.25. With 0.6 it
    // stores 0.3: the fade starts at once and the item leaves at 0.55.
    float fadeDelay = spin > 0.5f ? spin - 0.5f : 0;
    if (m_pSameColourSprite) m_pSameColourSprite->removeFromParent();
    m_pSameColourSprite = Sprite::createWithSpriteFrameName("tongse.png");
    addChild(m_pSameColourSprite);
    m_pSameColourSprite->runAction(platform::Spawn::create(
        platform::ScaleTo::create(1, 1.5f), platform::RotateBy::create(spin * 0.8f, spin * 1200)));
    m_pSameColourSprite->runAction(
        platform::Sequence::create(platform::DelayTime::create(fadeDelay), platform::FadeTo::create(0.5f, 0),
                                   platform::CallFuncN::create([this](Node* node) { clear(node); })));
    leaveAfter(fadeDelay + 0.5f);
}

// The item is off the board already; once its last animation has played out it leaves the
// screen too, a moment after its children have finished.
void EItemBase::leaveAfter(float seconds) {
    runAction(platform::Sequence::create(platform::DelayTime::create(seconds + kLeaveMargin),
                                         platform::RemoveSelf::create()));
}

void EItemBase::cleanByTongItem(float time, const Vec2& target) {
    m_fSpinTime = time;
    m_bPictureStirred = true;
    const platform::Size& size = getContentSize();
    // Anchored and placed at the middle, so the picture turns and shrinks about its centre.
    m_pPicture->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pPicture->setPosition(size.width / 2, size.height / 2);
    m_pPicture->runAction(platform::Sequence::create(
        platform::RotateBy::create(0.5f, 720), platform::ScaleTo::create(0.1f, 0), platform::Hide::create()));
    Sprite* hit = Sprite::createWithSpriteFrameName("MonsterHit.png");
    hit->setPosition(0, 0);
    hit->setScale(0);
    addChild(hit, kMonsterHitZ);
    // The hit sprite is a child of the item, so target is read in the item's coordinates, not the
    // level screen's. It waits out the picture's half-second turn and grows while the picture
    // shrinks.
    hit->runAction(
        platform::Sequence::create(platform::DelayTime::create(0.5f), platform::ScaleTo::create(0.1f, 1),
                                   platform::MoveTo::create(time, target), platform::RemoveSelf::create()));
    // 0.5 of waiting and 0.1 of growing come before the flight: a time of 0.4 ends the flight at
    // 1.0, and the item leaves at 1.05.
    leaveAfter(0.6f + time);
}
