#include "meta/UIMainLayer.h"

#include <algorithm>

#include "base/KeyFocus.h"
#include "base/SceneFlow.h"
#include "base/UIScene.h"
#include "bridge/Advertisement.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/SettingsPanel.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kToggleZ = 10005;
// Negative, so the start area lies beneath the toggles it would otherwise cover.
constexpr int kStartAreaZ = -15;
constexpr float kStartAreaScale = 20;
constexpr float kStartLockSeconds = 0.1f;
constexpr float kFadeSeconds = 0.6f;
constexpr uint8_t kFadeOpacity = 100;

platform::Button* addToggle(platform::Node* screen, const Vec2& position,
                            const platform::Button::TouchCallback& handler) {
    platform::Button* toggle = platform::Button::create();
    toggle->setPosition(position);
    toggle->setScale(1);
    toggle->setTouchEnabled(true);
    toggle->addTouchEventListener(handler);
    screen->addChild(toggle, kToggleZ);
    return toggle;
}

}  // namespace

UIMainLayer::~UIMainLayer() = default;

// The scene is returned even when the layer could not be created, so null means that the scene
// itself failed.
platform::Scene* UIMainLayer::createScene() {
    UIScene* scene = UIScene::create();
    if (!scene) return nullptr;
    if (UIMainLayer* layer = UIMainLayer::create()) scene->addChild(layer);
    return scene;
}

void UIMainLayer::onEnter() { UILayer::onEnter(); }
void UIMainLayer::onExit() { UILayer::onExit(); }

bool UIMainLayer::init() {
    using namespace platform;
    if (!UILayer::init()) return false;
    Director& director = Director::getInstance();
    const Size win = director.getWinSize();
    const Size visible = director.getVisibleSize();

    m_pBackground = Sprite::create("start_bg.jpg");
    // The picture stands on the window's bottom, so its row of pieces shows whole on a short
    // window (the sky above gives way instead). Taller windows than the picture would show
    // black bands: cover the window instead.
    const Size picture = m_pBackground->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        m_pBackground->setScale(
            std::max(1.0f, std::max(win.width / picture.width, win.height / picture.height)));
    }
    m_pBackground->setAnchorPoint(Vec2(0.5f, 0));
    m_pBackground->setPosition(win.width / 2, 0);
    addChild(m_pBackground);
    const float backgroundWidth = m_pBackground ? m_pBackground->getContentSize().width : win.width;

    Sprite* logo = Sprite::createWithSpriteFrameName("tumBiLogo.png");
    logo->setPosition(backgroundWidth / 2, win.height * 0.87f);
    addChild(logo);
    m_pHint = Sprite::createWithSpriteFrameName("Guide_touch.png");
    m_pHint->setPosition(320, 160);
    addChild(m_pHint);
    starShack(m_pHint);
    // An invisible button over the words, so Tab can reach the way on and Enter take it.
    m_pPlayButton = Button::create("kong.png", "kong.png", "kong.png", TextureResType::PLIST);
    const Size kong = m_pPlayButton->getContentSize();
    if (kong.width > 0 && kong.height > 0) {
        const Size words = m_pHint->getContentSize();
        m_pPlayButton->setScale(words.width / kong.width, words.height / kong.height);
    }
    m_pPlayButton->setPosition(m_pHint->getPosition());
    m_pPlayButton->setTouchEnabled(true);
    m_pPlayButton->addTouchEventListener([this](Ref* sender, TouchType type) { startClick(sender, type); });
    keys::markDefault(m_pPlayButton);
    addChild(m_pPlayButton);

    m_pEffectToggle =
        addToggle(this, Vec2(50, 130), [this](Ref* sender, TouchType type) { musicClick(sender, type); });
    showEffectSwitch(m_pEffectToggle, ESound::getInstance()->getEffect());
    m_pMusicToggle =
        addToggle(this, Vec2(50, 200), [this](Ref* sender, TouchType type) { soundClick(sender, type); });
    showMusicSwitch(m_pMusicToggle, ESound::getInstance()->getBackGroundMusic());
    m_pSettingsPanel = SettingsPanel::create();
    if (m_pSettingsPanel) {
        m_pSettingsPanel->setPosition(95, 110);
        m_pSettingsPanel->setVisible(false);
        addChild(m_pSettingsPanel, kToggleZ);
    }
    m_pSettingsToggle = addToggle(this, Vec2(50, 270), [this](Ref*, TouchType type) {
        if (type != TouchType::ENDED || !m_pSettingsPanel) return;
        ESound::playClick();
        m_pSettingsPanel->refresh();
        m_pSettingsPanel->setVisible(!m_pSettingsPanel->isVisible());
    });
    if (m_pSettingsToggle)
        m_pSettingsToggle->loadTextures("ui_game_pause.png", "ui_game_pause_1.png", "ui_game_pause_1.png",
                                        TextureResType::PLIST);

    m_pStartArea = Button::create("kong.png", "kong.png", "kong.png", TextureResType::PLIST);
    m_pStartArea->setPosition(director.getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    m_pStartArea->setTouchEnabled(true);
    m_pStartArea->setScale(kStartAreaScale);
    m_pStartArea->addTouchEventListener([this](Ref* sender, TouchType type) { startClick(sender, type); });
    addChild(m_pStartArea, kStartAreaZ);

    schedule([this](float dt) { update(dt); }, kStartLockSeconds, "UIMainLayer.update");

    Advertisement* ads = Advertisement::sharedAdvertisement();
    ads->OpenBanner();
    ads->CloseBanner();
    ads->OpenBanner();

    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode, Event* event) { onKeyReleased(keyCode, event); };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void UIMainLayer::update(float) {
    // The lock starts at 1 and the first call clears it; later calls find 0 and change nothing.
    if (m_fStartLock != 0) m_fStartLock = 0;
}

// Keeps itself going: the last step of the sequence calls starShack again. One round takes 0.5 +
// 0.2 + 0.2 + 0.3 = 1.2 s and ends at opacity 80, from where the next one brightens. Stopping the
// old actions first keeps two rounds from overlapping, but it also ends whatever else was running
// on the node.
void UIMainLayer::starShack(platform::Node* node) {
    using namespace platform;
    node->stopAllActions();
    node->runAction(Sequence::create(FadeTo::create(0.5f, 200), FadeTo::create(0.2f, 255),
                                     FadeTo::create(0.2f, 200), FadeTo::create(0.3f, 80),
                                     CallFuncN::create([this](Node* n) { starShack(n); })));
}

void UIMainLayer::startClick(platform::Ref*, TouchType type) {
    using namespace platform;
    if (type != TouchType::ENDED || m_fStartLock != 0 || m_bLeaving) return;
    m_bLeaving = true;
    ESound::playClick();
    // The map replaces the title once the fade has been seen.
    runAction(Sequence::create(FadeTo::create(kFadeSeconds, kFadeOpacity),
                               CallFunc::create([] { flow::openLevelMap(true); })));
}

void UIMainLayer::soundClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    const bool on = ESound::getInstance()->toggleMusic();
    // The cast gives null for a sender that is not a button, and the picture change is then
    // skipped while the setting has still been switched.
    showMusicSwitch(dynamic_cast<platform::Button*>(sender), on);
}

void UIMainLayer::musicClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    // The click comes before the toggle, so it is played under the setting that held when the
    // button was pressed.
    ESound::playClick();
    const bool on = ESound::getInstance()->toggleEffect();
    showEffectSwitch(dynamic_cast<platform::Button*>(sender), on);
}

// The pictures follow what a toggle switches, as on the level screen: the note for the music,
// the speaker for the effects.
void UIMainLayer::showMusicSwitch(platform::Button* toggle, bool on) {
    if (!toggle) return;
    if (on) {
        toggle->loadTextures("ui_game_setting_1.png", "ui_game_setting_1_1.png", "ui_game_setting_1_1.png",
                             platform::TextureResType::PLIST);
    } else {
        toggle->loadTextures("ui_game_setting_.png", "ui_game_setting___.png", "ui_game_setting___.png",
                             platform::TextureResType::PLIST);
    }
}

void UIMainLayer::showEffectSwitch(platform::Button* toggle, bool on) {
    if (!toggle) return;
    if (on) {
        toggle->loadTextures("ui_game_setting_2.png", "ui_game_setting_2_1.png", "ui_game_setting_2_1.png",
                             platform::TextureResType::PLIST);
    } else {
        toggle->loadTextures("ui_game_setting_false_2_1.png", "ui_game_setting_false_2.png",
                             "ui_game_setting_false_2.png", platform::TextureResType::PLIST);
    }
}

void UIMainLayer::onKeyReleased(int keyCode, platform::Event* event) {
    bool dialogOpen = false;
    for (platform::Node* child : getChildren()) dialogOpen = dialogOpen || dynamic_cast<PopupLayer*>(child);
    if ((keyCode == platform::kKeyEnter || keyCode == platform::kKeySpace) && !dialogOpen &&
        !keys::KeyFocus::getInstance().focused()) {
        // The title's "tap the screen": Enter does the same.
        startClick(m_pStartArea, TouchType::ENDED);
        event->stopPropagation();
        return;
    }
    if (keyCode != kBackKey) return;
    event->stopPropagation();
    if (!keys::pressEscapeButton()) askToQuit();
}

void UIMainLayer::askToQuit() {
    PopupLayer* confirm = PopupLayer::create(true);
    if (!confirm) return;
    confirm->setQuestion("Quit Starfall?", "Your progress stays saved.");
    // The popup is this layer's child, so the layer outlives the callback.
    confirm->setCallbackFunc(this, [this](platform::Node*) { quitGame(); });
    addChild(confirm, kToggleZ + 1);
}

void UIMainLayer::quitGame() {
    EManual* profile = EManual::getInstance();
    if (profile && !profile->m_bFirstExitGame) {
        profile->HaveExitGame();
    } else {
        Advertisement::sharedAdvertisement()->OpenFullScreen(kAdTitleBackKey);
    }
    Advertisement::sharedAdvertisement()->ExitGame();
}
