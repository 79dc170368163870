#include "meta/UIStart.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/ECreate.h"
#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "base/SceneFlow.h"
#include "base/ScreenKit.h"
#include "board/TargetIcon.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "meta/UIShop.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kDialogZ = 100000;
constexpr int kCaptionZ = 1000;
constexpr int kCloseZ = 10000;
// Targets stand on the inset behind them ("start_bg2.png", z 10), like the steps on theirs.
constexpr int kTargetZ = 11;
// Lives a level takes at its first move; the dialog starts it only when the player has them.
constexpr float kPopInSeconds = 0.25f;
constexpr float kFlightSeconds = 0.5f;
constexpr float kSceneDelay = 0.5f;
constexpr float kLevelNumberX = 213;  // the first digit of the level number on its plate
constexpr float kLevelDigitStep = 27;
constexpr float kRingDigitScale = 1.3f;
// Columns end here: at most four targets fit the panel.
constexpr float kTargetsEnd = 380;

// Targets stand centred as a group: the fewer there are, the further right the first.
float targetShift(std::size_t count) {
    // Added to the first column, 100, in addTargets(), where columns are 70 apart. One target
    // stands at 180, two at 147 and 217, three at 114, 184 and 254, four at 90, 160, 230 and 300.
    // The default covers an empty list and lists longer than the panel holds.
    switch (count) {
        case 1:
            return 80;
        case 2:
            return 47;
        case 3:
            return 14;
        case 4:
            return -10;
        default:
            return 0;
    }
}

// The pulse of the start button and its badge, restarted by whichever ends first.
platform::Action* pulse(const std::function<void()>& restart) {
    using namespace platform;
    // The short first step brings the node back to scale 1 from wherever a restart caught it, so
    // the new round does not begin with a jump.
    return Sequence::create(ScaleTo::create(0.2f, 1), ScaleTo::create(1.5f, 1.05f, 0.95f),
                            ScaleTo::create(1.5f, 1, 1), CallFunc::create(restart));
}

}  // namespace

// The lambda carries the level into init(), which takes it as an argument.
UIStart* UIStart::create(int level) {
    return eCreate<UIStart>("UIStart", "create", [level](UIStart* o) { return o->init(level); });
}

UIStart::~UIStart() = default;

bool UIStart::init(int level) {
    using namespace platform;
    if (!UILayer::init()) return false;
    m_iLevel = level;
    setLocalZOrder(kDialogZ);
    screen::addModalBackdrop(this);

    Director& director = Director::getInstance();
    const Size visible = director.getVisibleSize();
    m_pPanel = Sprite::createWithSpriteFrameName("start_bg.png");
    m_pPanel->setPosition(320, screen::windowHeight() / 2);
    m_pPanel->setScale(0);
    m_pPanel->runAction(Sequence::create(ScaleTo::create(0, 0), ScaleTo::create(kPopInSeconds, 1),
                                         CallFunc::create([this] { backgroundFinish(); })));
    addChild(m_pPanel, 10);
    const Size panel = m_pPanel->getContentSize();

    screen::addPicture(m_pPanel, "start_fire.png", Vec2(panel.width / 2, panel.height / 2 + 20));
    m_pCloseButton =
        Button::create("start_close.png", "start_close1.png", "start_close1.png", TextureResType::PLIST);
    m_pCloseButton->setName(keys::kEscapeButton);
    m_pCloseButton->setPosition(494, 440);
    m_pCloseButton->setTouchEnabled(true);
    m_pCloseButton->addTouchEventListener([this](Ref* sender, TouchType type) { CloseClick(sender, type); });
    m_pPanel->addChild(m_pCloseButton, kCloseZ);
    Sprite* plate = screen::addPicture(m_pPanel, "start_diguan.png", Vec2(panel.width / 2 - 36, 465), 11);
    Sprite* ring = screen::addPicture(m_pPanel, "start_circle.png", Vec2(380, 325), 11);
    screen::addPicture(m_pPanel, "start_step.png", Vec2(380, 390), kCaptionZ);
    screen::addPicture(m_pPanel, "start_point.png", Vec2(185, 390), kCaptionZ);
    screen::addPicture(m_pPanel, "start_choiceItem.png", Vec2(275, 245), kCaptionZ);
    screen::addPicture(m_pPanel, "start_bg1.png", Vec2(275, 240), 12);
    screen::addPicture(m_pPanel, "start_bg2.png", Vec2(visible.width / 2 - 80, 328), 10);
    Sprite* tray = screen::addPicture(m_pPanel, "start_bg3.png", Vec2(panel.width / 2, 170), 10);

    if (plate) {
        // The number follows the plate's word "Level" (which ends 193 from the plate's left
        // edge) at one space, so "Level 12" reads as one caption.
        const Size size = plate->getContentSize();
        screen::addDigits(plate, "start_%d.png", m_iLevel + 1,
                          Vec2(kLevelNumberX, std::floor(size.height / 2)), Vec2(kLevelDigitStep, 0));
    }
    if (ring) {
        // Centred in the ring, the digits close enough for their outlines to meet; three
        // digits are drawn at the size the level screen's tab uses, so they fit the ring.
        const int steps = EGameData::getInstance()->getStep();
        const Size size = ring->getContentSize();
        const int count = static_cast<int>(screen::decimalDigits(steps).size());
        const float scale = count > 2 ? 1.0f : kRingDigitScale;
        const float step = 15 * scale;
        const float first = std::floor(size.width / 2) - step * static_cast<float>(count - 1) / 2;
        for (Sprite* digit : screen::addDigits(ring, "start_step_%d.png", steps,
                                               Vec2(first, std::floor(size.height / 2)), Vec2(step, 0)))
            digit->setScale(scale);
    }
    addTargets();

    m_pStartButton =
        Button::create("button_an.png", "button_liang.png", "button_liang.png", TextureResType::PLIST);
    m_pStartButton->setPosition(panel.width / 2, 45);
    m_pStartButton->setTouchEnabled(true);
    m_pStartButton->addTouchEventListener([this](Ref* sender, TouchType type) { StartClick(sender, type); });
    m_pStartButton->setVisible(false);
    keys::markDefault(m_pStartButton);  // Enter starts the level; the boosters come after it
    m_pPanel->addChild(m_pStartButton, 12);
    m_pLifeBadge = screen::addPicture(m_pPanel, "start_tili_0.png", Vec2(panel.width / 2, 45), 13);
    if (m_pLifeBadge) m_pLifeBadge->setVisible(false);

    for (int slot = 0; slot < kOfferCount && tray; ++slot) {
        const int item = kOfferedItem[slot];
        const std::string picture = screen::digitFrame("ui_game_item_0_%d.png", item);
        Button* offer = Button::create(picture, picture, picture, TextureResType::PLIST);
        offer->setPosition(50 + 80.0f * slot, 45);
        offer->setTouchEnabled(true);
        offer->setScale(0.85f);
        offer->setTag(10 * slot + item);
        offer->addTouchEventListener([this](Ref* sender, TouchType type) { ShopClick(sender, type); });
        tray->addChild(offer, 13);
        m_pItemButtons[slot] = offer;
        m_pItemMarks[slot] = screen::addPicture(tray, "start_add.png", Vec2(80 + 80.0f * slot, 14), 14);
        if (m_pItemMarks[slot]) m_pItemMarks[slot]->setScale(0.85f);
    }

    m_pFlyingLife = screen::addPicture(m_pPanel, "tili.png", Vec2(-110, visible.height / 2 + 736), 100);
    if (m_pFlyingLife) m_pFlyingLife->setVisible(false);
    return true;
}

void UIStart::addTargets() {
    using namespace platform;
    const std::map<int32_t, int32_t>& targets = EGameData::getInstance()->m_mapTarget;
    const float shift = targetShift(targets.size());
    float column = 100;
    for (const auto& [code, count] : targets) {
        if (column >= kTargetsEnd) break;
        const float x = column + shift;
        column += 70;
        if (const auto picture = board::targetIcon(code, 0.9f, "monster0.png")) {
            if (Sprite* icon = screen::addPicture(m_pPanel, picture->frame, Vec2(x, 335), kTargetZ))
                icon->setScale(picture->scale);
        }
        Label* label = Label::createWithSystemFont(std::to_string(count), "Arial", 24);
        label->setHorizontalAlignment(TextHAlignment::Center);
        label->setPosition(x, 295);
        m_pPanel->addChild(label, kTargetZ);
    }
}

void UIStart::backgroundFinish() {
    using namespace platform;
    // The casts give both pointers one type, which the braced list needs. Each may be null and is
    // then skipped.
    for (Node* node : {static_cast<Node*>(m_pStartButton), static_cast<Node*>(m_pLifeBadge)}) {
        if (!node) continue;
        node->setScale(0.5f);
        node->setVisible(true);
        node->runAction(
            Sequence::create(ScaleTo::create(0.4f, 1), CallFunc::create([this] { butFinish(); })));
    }
}

// Both nodes call this when their growth or pulse ends, and each call restarts both, which keeps
// button and badge in step.
void UIStart::butFinish() {
    for (platform::Node* node :
         {static_cast<platform::Node*>(m_pStartButton), static_cast<platform::Node*>(m_pLifeBadge)}) {
        if (!node) continue;
        // Without this, the second of two calls close together would add another pulse to the one
        // running, and both would set the scale.
        node->stopAllActions();
        node->runAction(pulse([this] { butFinish(); }));
    }
}

void UIStart::StartClick(platform::Ref*, TouchType type) {
    using namespace platform;
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    if (EManual::getInstance()->canPayForLevel()) {
        // Once: the pressed button goes deaf while the life flies.
        if (m_pStartButton) m_pStartButton->setTouchEnabled(false);
        if (m_pFlyingLife && m_pPanel) {
            m_pFlyingLife->setVisible(true);
            const Vec2 target(m_pPanel->getContentSize().width / 2 + 60, 45);
            m_pFlyingLife->runAction(
                Sequence::create(MoveTo::create(kFlightSeconds, target),
                                 CallFuncN::create([this](Node* node) { start(node); })));
        }
        ESound::play("endStep.mp3");
        TalkingData::sharedTalkingData()->SelectLevel(m_iLevel);
        return;
    }
    NotificationCenter::getInstance().postNotification(notice::kAddLives);
    close();
}

void UIStart::start(platform::Node* node) {
    using namespace platform;
    if (m_pLifeBadge) m_pLifeBadge->setSpriteFrame("start_tili_1.png");
    runAction(Sequence::create(DelayTime::create(kSceneDelay), CallFunc::create([] { flow::openLevel(); })));
    if (node == m_pFlyingLife) m_pFlyingLife = nullptr;
    if (node) node->removeFromParent();
}

void UIStart::ShopClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<platform::Button*>(sender);
    if (!button) return;
    ESound::playClick();
    const int item = button->getTag() % 10;
    const int slot = button->getTag() / 10;
    if (slot < 0 || slot >= kOfferCount || item < 0 || item >= EManual::kItemCount) return;
    const std::optional<int> price = EShopScene::itemPrice(item);
    if (!price) return;

    if (!EManual::getInstance()->buyItem(item, *price)) {
        EShopScene* shop = EShopScene::create(EShopScene::Tab::Gold);  // the gold is what is short
        if (!shop) return;
        shop->addGoldMes();
        if (platform::Node* parent = getParent()) parent->addChild(shop, shop->getLocalZOrder());
        return;
    }
    if (m_pItemMarks[slot]) m_pItemMarks[slot]->setSpriteFrame("Point_finish.png");
    button->setTouchEnabled(false);
}

void UIStart::CloseClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    close();
}

void UIStart::close() { screen::removeAtFrameEnd(this); }

// A slot outside the tray gives null instead of a read beyond the array; getItemButton() does the
// same.
platform::Sprite* UIStart::getItemMark(int slot) const {
    return slot >= 0 && slot < kOfferCount ? m_pItemMarks[slot] : nullptr;
}

platform::Button* UIStart::getItemButton(int slot) const {
    return slot >= 0 && slot < kOfferCount ? m_pItemButtons[slot] : nullptr;
}
