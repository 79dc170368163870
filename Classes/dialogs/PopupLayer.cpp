#include "dialogs/PopupLayer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "base/ECreate.h"
#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "base/ScreenKit.h"
#include "board/TargetIcon.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/UIFail.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kPopupZ = 1000000;
constexpr int kPictureZ = 1000;
constexpr int kYesTag = 1;
constexpr int kNoTag = 2;
constexpr int kLivesCloseTag = 10;
// The dim layer is at least 640 × 1280 and grows with a taller window, so no band of the
// screen above stays undimmed.
constexpr float kDimHeight = 1280;
const char* const kCountdownKey = "PopupLayer.countdown";
constexpr float kCountdownSeconds = 0.1f;
const char* const kDigitPattern = "addTiliNum_%d.png";
// Short of gold, the greyed offer and the way to gold share the lower third of the lives form.
constexpr float kShortOfferX = 135;
constexpr float kShortOfferScale = 0.7f;
constexpr float kShortOfferWords = 0.68f;
constexpr float kGetGoldX = 335;
constexpr float kGetGoldScale = 0.62f;

// A button and its words in grey: an offer that cannot be taken now.
void greyOut(platform::Button* button, platform::Label* words) {
    if (button)
        for (platform::Node* picture : button->getChildren())
            picture->setColor(platform::Color3B(150, 150, 150));
    if (words) words->setTextColor(platform::Color4B(215, 215, 215, 255));
}

// Targets stand centred as a group: the fewer there are, the further right the first.
float targetShift(std::size_t count) {
    switch (count) {
        case 1:
            return 110;
        case 2:
            return 55;
        case 3:
            return 18;
        case 4:
            return -18;
        default:
            return 0;
    }
}

// Seconds until the next life. The refill runs once a second, so the due moment can lie up
// to a second behind; a negative time has no digits, and more than one full period is never
// owed, so both ends are held to what the countdown can show.
int secondsToNextLife() {
    EManual* profile = EManual::getInstance();
    if (!profile) return 0;
    const int64_t remaining = profile->m_iAddLifeTime + EManual::kLifeSeconds - platform::Clock::seconds();
    return static_cast<int>(std::clamp<int64_t>(remaining, 0, EManual::kLifeSeconds));
}

}  // namespace

PopupLayer* PopupLayer::create(bool confirmation) {
    return eCreate<PopupLayer>("PopupLayer", "create",
                               [confirmation](PopupLayer* o) { return o->init(confirmation); });
}

PopupLayer::~PopupLayer() {
    platform::NotificationCenter::getInstance().removeObserver(this, notice::kOther);
}

bool PopupLayer::init(bool confirmation) {
    using namespace platform;
    if (!UILayer::init()) return false;
    NotificationCenter::getInstance().addObserver(this, notice::kOther,
                                                  [this](Ref* object) { Closelayer(object); });

    const Size visible = Director::getInstance().getVisibleSize();
    screen::addModalBackdrop(this, Size(640, std::max(kDimHeight, visible.height)));
    setLocalZOrder(kPopupZ);

    m_pPanel = Sprite::createWithSpriteFrameName("messageBox_bg.png");
    m_pPanel->setPosition(320, screen::windowHeight() / 2);
    m_pPanel->setScale(0);
    m_pPanel->runAction(Sequence::create(ScaleTo::create(0, 0), ScaleTo::create(0.2f, 1.05f),
                                         ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.1f, 1),
                                         CallFunc::create([this] { backgroundFinish(); })));
    addChild(m_pPanel, 10);

    if (confirmation) {
        auto close = [this](Ref* sender, TouchType type) { closeClick(sender, type); };
        if (Button* yes = screen::addButton(m_pPanel, "but_1.png", "but_2.png", Vec2(120, 55), 0, close))
            yes->setTag(kYesTag);
        screen::addPicture(m_pPanel, "messageBos_yes.png", Vec2(120, 55), 99);
        m_pQuestion = screen::addPicture(m_pPanel, "livePoint.png", Vec2(225, 140), kPictureZ);
        if (Button* no = screen::addButton(m_pPanel, "but_3.png", "but_4.png", Vec2(320, 55), 0, close)) {
            no->setTag(kNoTag);
            no->setName(keys::kEscapeButton);
            keys::markDefault(no);  // the safe answer: Enter alone never says yes
        }
        screen::addPicture(m_pPanel, "messageBos_no.png", Vec2(320, 55), 99);
    }

    // The sparkles glint on the panel's frame, clear of every form's words, pictures and
    // buttons (the question pictures reach from x 25 to 425 and y 55 to 225).
    const Vec2 sparkles[] = {{6, 140}, {150, 243}, {444, 120}, {444, 20}};
    for (int i = 0; i < 4; ++i) {
        Sprite* sparkle = screen::addPicture(m_pPanel, "messageBox_dian.png", sparkles[i], 10);
        if (!sparkle) continue;
        sparkle->runAction(Sequence::create(DelayTime::create(0.2f * static_cast<float>(i)),
                                            CallFuncN::create([this](Node* node) { starShack(node); })));
    }
    return true;
}

void PopupLayer::setQuestion(const std::string& question, const std::string& detail) {
    using namespace platform;
    if (!m_pPanel) return;
    if (m_pQuestion) m_pQuestion->setVisible(false);
    // The question is the panel's title, light on its band like the pictured titles; the detail
    // stands under it in white, legible on the purple.
    Label* shadow = Label::createWithSystemFont(question, "Arial", 34);
    shadow->setTextColor(Color4B(90, 40, 10, 220));
    shadow->setPosition(227, 198);
    m_pPanel->addChild(shadow, kPictureZ);
    Label* title = Label::createWithSystemFont(question, "Arial", 34);
    title->setTextColor(Color4B(255, 224, 140, 255));
    title->setPosition(225, 200);
    title->setName(kQuestionName);
    m_pPanel->addChild(title, kPictureZ);
    if (detail.empty()) return;
    Label* words = Label::createWithSystemFont(detail, "Arial", 26);
    words->setHorizontalAlignment(TextHAlignment::Center);
    words->setTextColor(Color4B(255, 255, 255, 255));
    words->setPosition(225, 138);
    m_pPanel->addChild(words, kPictureZ);
}

void PopupLayer::setCallbackFunc(platform::Ref* target, const Callback& callback) {
    m_pCallbackTarget = target;
    m_pfnCallback = callback;
}

void PopupLayer::AddPoint() {
    using namespace platform;
    screen::addPicture(m_pPanel, "messageBos_Tiltle_Info_1.png", Vec2(220, 200));

    const std::map<int32_t, int32_t>& targets = EGameData::getInstance()->m_mapTarget;
    const float shift = targetShift(targets.size());
    float column = 110;
    for (const auto& [code, count] : targets) {
        if (column >= 478) break;
        const float x = column + shift;
        column += 92;
        if (const auto picture = board::targetIcon(code, 0.9f, "monster0.png")) {
            if (Sprite* icon = screen::addPicture(m_pPanel, picture->frame.c_str(), Vec2(x, 120)))
                icon->setScale(picture->scale);
        }
        Label* label = Label::createWithSystemFont(std::to_string(count), "Arial", 24);
        label->setHorizontalAlignment(TextHAlignment::Center);
        label->setPosition(x, 80);
        m_pPanel->addChild(label);
    }
    // The panel is the close button: a tap on it or Escape ends the wait at once. It lies over
    // the panel, not in it, so it takes no part in the panel's own pictures.
    Button* dismiss = Button::create("kong.png", "kong.png", "kong.png", TextureResType::PLIST);
    const Size kong = dismiss->getContentSize();
    const Size panel = m_pPanel->getContentSize();
    if (kong.width > 0 && kong.height > 0)
        dismiss->setScale(panel.width / kong.width, panel.height / kong.height);
    dismiss->setPosition(m_pPanel->getPosition());
    dismiss->setTouchEnabled(true);
    dismiss->setName(keys::kEscapeButton);
    dismiss->addTouchEventListener([this](Ref*, TouchType type) {
        if (type == TouchType::ENDED) remove();
    });
    addChild(dismiss, m_pPanel->getLocalZOrder() + 1);
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] { remove(); })));
}

void PopupLayer::AddTili() {
    using namespace platform;
    screen::addPicture(m_pPanel, "messageBos_Tiltle_Info_2.png", Vec2(220, 200));
    screen::addPicture(m_pPanel, "messageBox_addTili.png", Vec2(225, 135), kPictureZ);
    screen::addPicture(m_pPanel, "messageBox_addTili1.png", Vec2(225, 100), kPictureZ);

    const std::string zero = screen::digitFrame(kDigitPattern, 0);
    m_pMinuteTens = screen::addPicture(m_pPanel, zero.c_str(), Vec2(153, 158));
    m_pMinuteOnes = screen::addPicture(m_pPanel, zero.c_str(), Vec2(163, 158));
    screen::addPicture(m_pPanel, "messageBox_fenhao.png", Vec2(172, 158), kPictureZ);
    m_pSecondTens = screen::addPicture(m_pPanel, zero.c_str(), Vec2(181, 158));
    m_pSecondOnes = screen::addPicture(m_pPanel, zero.c_str(), Vec2(191, 158));
    update(0);

    if (Button* close =
            screen::addButton(m_pPanel, "start_close.png", "start_close1.png", Vec2(410, 200), 0,
                              [this](Ref* sender, TouchType type) { closeClick(sender, type); })) {
        close->setTag(kLivesCloseTag);
        close->setName(keys::kEscapeButton);
    }
    addBuyLives();
    // As often as the map's countdown beneath, so the two never show different seconds.
    schedule([this](float dt) { update(dt); }, kCountdownSeconds, kCountdownKey);
}

void PopupLayer::addBuyLives() {
    using namespace platform;
    // What a player out of lives wants besides waiting (the close button): a level's lives for
    // gold, in the panel's lower third under the countdown's words.
    m_pBuyLivesButton =
        screen::addButton(m_pPanel, "messageBox_buy.png", "messageBox_buy1.png", Vec2(225, 46), 0,
                          [this](Ref* sender, TouchType type) { buyLivesClick(sender, type); });
    char text[48];
    std::snprintf(text, sizeof text, "%d lives for %d gold", EManual::kLevelLives, EManual::kLivesPrice);
    m_pBuyLivesLabel = Label::createWithSystemFont(text, "Arial", 26);
    m_pBuyLivesLabel->setPosition(225, 48);
    m_pPanel->addChild(m_pBuyLivesLabel, kPictureZ);
    // No room for a level's lives under the cap: nothing to sell.
    if (m_pBuyLivesButton && !EManual::getInstance()->canBuyLives()) {
        m_pBuyLivesButton->setEnabled(false);
        greyOut(m_pBuyLivesButton, m_pBuyLivesLabel);
        if (m_pBuyLivesLabel) m_pBuyLivesLabel->setString("Your lives are nearly full");
        return;
    }
    if (m_fnGetGold) {
        m_pGetGoldButton =
            screen::addButton(m_pPanel, "messageBox_buy.png", "messageBox_buy1.png", Vec2(kGetGoldX, 46), 0,
                              [this](Ref* sender, TouchType type) { getGoldClick(sender, type); });
        if (m_pGetGoldButton) {
            m_pGetGoldButton->setScaleX(kGetGoldScale);
            Label* words = Label::createWithSystemFont("Get gold", "Arial", 24);
            words->setPosition(kGetGoldX, 48);
            m_pPanel->addChild(words, kPictureZ);
            m_pGetGoldLabel = words;
        }
    }
    showBuyLivesState();
}

void PopupLayer::showBuyLivesState() {
    using namespace platform;
    if (!m_pBuyLivesButton || !m_pBuyLivesLabel || !EManual::getInstance()->canBuyLives()) return;
    const int gold = EManual::getInstance()->m_iGold;
    if (gold == m_iShownGold) return;
    m_iShownGold = gold;
    const bool short_ = gold < EManual::kLivesPrice;
    const bool side = short_ && m_pGetGoldButton;
    // Short of gold the offer is grey and, where the shop is at hand, steps aside for its way.
    m_pBuyLivesButton->setEnabled(!short_);
    m_pBuyLivesButton->setTouchEnabled(!short_);
    m_pBuyLivesButton->setPositionX(side ? kShortOfferX : 225);
    m_pBuyLivesButton->setScaleX(side ? kShortOfferScale : 1);
    m_pBuyLivesLabel->setPositionX(side ? kShortOfferX : 225);
    m_pBuyLivesLabel->setScale(side ? kShortOfferWords : 1);
    if (short_) {
        greyOut(m_pBuyLivesButton, m_pBuyLivesLabel);
    } else {
        for (Node* picture : m_pBuyLivesButton->getChildren()) picture->setColor(Color3B(255, 255, 255));
        m_pBuyLivesLabel->setTextColor(Color4B(255, 255, 255, 255));
    }
    if (m_pGetGoldButton) {
        m_pGetGoldButton->setVisible(short_);
        m_pGetGoldButton->setTouchEnabled(short_);
        if (m_pGetGoldLabel) m_pGetGoldLabel->setVisible(short_);
    }
}

void PopupLayer::getGoldClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !m_fnGetGold) return;
    ESound::playClick();
    // Kept until this handler is done: the shop opens over the popup's parent.
    platform::RefPtr<PopupLayer> keep(this);
    const std::function<void()> getGold = m_fnGetGold;
    getGold();
}

void PopupLayer::buyLivesClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    if (!EManual::getInstance()->buyLives()) {
        showBuyLivesState();
        return;
    }
    ESound::play("buy.mp3");
    remove();
}

void PopupLayer::AddStep() {
    using namespace platform;
    screen::addPicture(m_pPanel, "AddStepMes.png", Vec2(225, 140), kPictureZ);
    if (Button* giveUp =
            screen::addButton(m_pPanel, "start_close.png", "start_close1.png", Vec2(410, 200), 0,
                              [this](Ref* sender, TouchType type) { returnClick(sender, type); }))
        giveUp->setName(keys::kEscapeButton);
    if (Button* video =
            screen::addButton(m_pPanel, "button_an.png", "button_liang.png", Vec2(340, 55), 0,
                              [this](Ref* sender, TouchType type) { FreeAddStepClick(sender, type); })) {
        video->setScaleX(0.7f);
    }
    screen::addPicture(m_pPanel, "LS_Free.png", Vec2(312, 55), 2);
    screen::addPicture(m_pPanel, "LS_Play.png", Vec2(388, 55), 2);
}

void PopupLayer::closeClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    auto* node = dynamic_cast<platform::Node*>(sender);
    if (node && node->getTag() == kYesTag && m_pfnCallback) {
        // Kept until this handler is done: the callback may change the scene under it.
        platform::RefPtr<PopupLayer> keep(this);
        const Callback callback = m_pfnCallback;
        callback(node);
    }
    remove();
}

void PopupLayer::returnClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || m_bGivenUp) return;
    ESound::playClick();
    m_bGivenUp = true;
    if (UIFail* fail = UIFail::create()) addChild(fail);
    if (m_pPanel) m_pPanel->setVisible(false);
    // The level learns the player gave up: a video reward arriving later must not resume it.
    if (m_pfnCallback) {
        platform::RefPtr<PopupLayer> keep(this);
        const Callback callback = m_pfnCallback;
        callback(dynamic_cast<platform::Node*>(sender));
    }
}

void PopupLayer::FreeAddStepClick(platform::Ref*, TouchType type) {
    // One video per offer: the offer stays up while it plays, and every request is paid.
    if (type != TouchType::ENDED || m_bVideoAsked) return;
    m_bVideoAsked = true;
    Advertisement::sharedAdvertisement()->OpenFullScreen(kAdFreeSteps);
}

void PopupLayer::Closelayer(platform::Ref*) {
    // A given-up offer holds the failed screen, which stays whatever reward comes in late.
    if (m_bGivenUp) return;
    remove();
}

void PopupLayer::remove() {
    // This may run inside one of its own buttons' handlers.
    screen::removeAtFrameEnd(this);
}

void PopupLayer::update(float) {
    showBuyLivesState();
    if (!m_pMinuteTens || !m_pMinuteOnes || !m_pSecondTens || !m_pSecondOnes) return;
    const int remaining = secondsToNextLife();
    const int seconds = remaining % 60;
    m_pMinuteTens->setSpriteFrame(screen::digitFrame(kDigitPattern, remaining / 600));
    m_pMinuteOnes->setSpriteFrame(screen::digitFrame(kDigitPattern, remaining / 60 % 10));
    m_pSecondTens->setSpriteFrame(screen::digitFrame(kDigitPattern, seconds / 10));
    m_pSecondOnes->setSpriteFrame(screen::digitFrame(kDigitPattern, seconds % 10));
}

void PopupLayer::starShack(platform::Node* node) {
    using namespace platform;
    if (!node) return;
    node->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 200), FadeTo::create(0.2f, 255),
                                               FadeTo::create(0.2f, 200), FadeTo::create(0.3f, 0))));
}

void PopupLayer::backgroundFinish() {}

platform::Sprite* PopupLayer::getCountdownDigit(int i) const {
    switch (i) {
        case 0:
            return m_pMinuteTens;
        case 1:
            return m_pMinuteOnes;
        case 2:
            return m_pSecondTens;
        case 3:
            return m_pSecondOnes;
        default:
            return nullptr;
    }
}
