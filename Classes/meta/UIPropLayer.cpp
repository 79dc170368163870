#include "meta/UIPropLayer.h"

#include "base/ECreate.h"
#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "base/SceneFlow.h"
#include "base/ScreenKit.h"
#include "base/UIScene.h"
#include "data/EGameData.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "meta/UIShop.h"
#include "meta/UIStart.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Log.h"
#include "platform/scene/Armature.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kBurstZ = 101010;
// Counted from the button's lower left corner, which is its position, so the burst plays over the
// button and not at its edge.
const Vec2 kBurstOffset(40, 48);
constexpr float kUpdateSeconds = 0.1f;

}  // namespace

platform::Scene* UIPropLayer::createScene(bool normal) {
    UIScene* scene = UIScene::create();
    if (!scene) return nullptr;
    if (UIPropLayer* layer = UIPropLayer::create(normal)) scene->addChild(layer);
    return scene;
}

// The lambda carries `normal` into init, which an initialiser without arguments could not receive.
UIPropLayer* UIPropLayer::create(bool normal) {
    return eCreate<UIPropLayer>("UIPropLayer", "create",
                                [normal](UIPropLayer* o) { return o->init(normal); });
}

UIPropLayer::~UIPropLayer() {
    // Gives back the reference buildMap took; the pointer is null when no scroll view could be
    // created.
    if (m_pScrollView) m_pScrollView->release();
}

bool UIPropLayer::init(bool normal) {
    using namespace platform;
    if (!UILayer::init()) return false;
    buildMap(LevelMapLayout::read(), normal);
    buildTopBar();
    update(0);
    schedule([this](float dt) { update(dt); }, kUpdateSeconds, "UIPropLayer.update");
    buildCorner();
    settleScroll();

    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode, Event* event) { onKeyReleased(keyCode, event); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    ESound::getInstance()->playBackgroundMusic("bg_music.mp3", true);
    return true;
}

void UIPropLayer::onEnter() {
    UILayer::onEnter();
    // Paired with removeObserver in onExit. The callback captures this, so it must not stay
    // registered once the layer has left the stage.
    platform::NotificationCenter::getInstance().addObserver(
        this, notice::kAddLives, [this](platform::Ref* object) { AddTili(object); });
}

void UIPropLayer::onExit() {
    platform::NotificationCenter::getInstance().removeObserver(this, notice::kAddLives);
    UILayer::onExit();
}

void UIPropLayer::onKeyReleased(int keyCode, platform::Event* event) {
    if (keyCode != kBackKey) return;
    // The topmost dialog (the start dialog, the shop, the lives popup) closes first.
    if (!keys::pressEscapeButton()) flow::openTitle();
    event->stopPropagation();
}

void UIPropLayer::startClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<platform::Node*>(sender);
    if (!button) return;
    ESound::playClick();
    // addLevel stores the level number, counted from 0, as the button's tag. The run is set to
    // that level before the dialog for it is created.
    const int level = button->getTag();
    EGameData::getInstance()->init(level);
    if (UIStart* dialog = UIStart::create(level)) addChild(dialog, dialog->getLocalZOrder());
    platform::logDebug("start");
}

void UIPropLayer::shopClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<platform::Node*>(sender);
    if (!button || button->getTag() != kShopTag) return;
    // The shop icon is for buying items; the gold counter's plus is for getting gold.
    const EShopScene::Tab tab = button == m_pShopButton ? EShopScene::Tab::Items : EShopScene::Tab::Gold;
    if (EShopScene* shop = EShopScene::create(tab)) addChild(shop, shop->getLocalZOrder());
    ESound::playClick();
}

void UIPropLayer::BuyTiliClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    AddTili(nullptr);
}

void UIPropLayer::AddTili(platform::Ref*) {
    PopupLayer* popup = PopupLayer::create(false);
    if (!popup) return;
    // Gold short of the lives: the shop opens on its gold, over the popup.
    popup->setGetGold([this] {
        if (EShopScene* shop = EShopScene::create(EShopScene::Tab::Gold))
            addChild(shop, shop->getLocalZOrder());
    });
    popup->AddTili();
    addChild(popup, popup->getLocalZOrder());
}

void UIPropLayer::backClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    flow::openTitle();
}

// Rises 10 units in one second, sinks 10 in the next and calls itself again, so a full round ends
// at the height where it began. A call in the middle of a round makes the height of that moment
// the new base.
void UIPropLayer::ballMove(platform::Node* node) {
    using namespace platform;
    node->stopAllActions();
    node->runAction(Sequence::create(MoveBy::create(1, Vec2(0, 10)), MoveBy::create(1, Vec2(0, -10)),
                                     CallFuncN::create([this](Node* n) { ballMove(n); })));
}

void UIPropLayer::butFinish(platform::Node* node) {
    using namespace platform;
    node->stopAllActions();
    node->runAction(Sequence::create(ScaleTo::create(0.2f, 1), ScaleTo::create(0.8f, 0.96f, 1.02f),
                                     ScaleTo::create(0.6f, 1, 1),
                                     CallFuncN::create([this](Node* n) { butFinish(n); })));
}

void UIPropLayer::moveEnd(platform::Node* node) {
    using namespace platform;
    if (m_pNewLevelButton && m_pScrollView) {
        Armature* burst = Armature::create("hecheng1_1");
        burst->setPosition(m_pNewLevelButton->getPosition() + kBurstOffset);
        m_pScrollView->addChild(burst, kBurstZ);
        burst->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& id) {
                aniEndCallBack(armature, type, id);
            });
        burst->getAnimation()->play("Animation1");
        // Without its animation (or one that never reports) the dialog still opens.
        const float wait = burst ? burst->getAnimation()->getMovementDuration("Animation1") + 0.1f : 0;
        scheduleOnce([this](float) { changeScore(nullptr); }, wait, "UIPropLayer.arrived");
    }
    if (node) {
        node->runAction(
            Sequence::create(DelayTime::create(0.1f), CallFuncN::create([this](Node* n) { ballMove(n); })));
    }
}

void UIPropLayer::aniEndCallBack(platform::Armature* armature, platform::MovementEventType type,
                                 const std::string&) {
    // The burst is seen whole: it ends at its first complete pass, not at its start.
    if (type == platform::MovementEventType::START || !armature) return;
    armature->getAnimation()->stop();
    // Its own update is still running.
    screen::removeAtFrameEnd(armature);
    changeScore(nullptr);
}

void UIPropLayer::changeScore(platform::Node*) {
    // Both the burst's end and the timer lead here. Without the flag the level could be advanced
    // twice and two dialogs opened.
    if (m_bBurstDone) return;
    m_bBurstDone = true;
    unschedule("UIPropLayer.arrived");
    EGameData* run = EGameData::getInstance();
    // addLevel allows the walk only when the run's level is one below the current one, so adding 1
    // lands on the new button's level: from 4 to 5.
    run->init(run->getNowLevel() + 1);
    // Undoes the locked picture and the disabled touch that addLevel gave this button for the time
    // of the walk.
    if (m_pNewLevelButton) {
        m_pNewLevelButton->loadTextures("nowPlay.png", "nowPlay.png", "nowPlay.png",
                                        platform::TextureResType::PLIST);
        m_pNewLevelButton->setTouchEnabled(true);
    }
    if (UIStart* dialog = UIStart::create(run->getNowLevel())) addChild(dialog, dialog->getLocalZOrder());
}
