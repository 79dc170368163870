#include "dialogs/SettingsPanel.h"

#include "base/ECreate.h"
#include "base/Motion.h"
#include "data/ESound.h"
#include "platform/app/WindowControl.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"

namespace {

using platform::Button;
using platform::Label;

constexpr float kRowHeight = 56;
constexpr float kButtonScale = 0.55f;
constexpr float kValueX = 345;
constexpr float kMinusX = 250;
constexpr float kPlusX = 435;

std::string percent(int volume) { return std::to_string(volume) + "%"; }
const char* onOff(bool on) { return on ? "On" : "Off"; }

}  // namespace

SettingsPanel* SettingsPanel::create() {
    return eCreate<SettingsPanel>("SettingsPanel", "create",
                                  [](SettingsPanel* panel) { return panel->init(); });
}

bool SettingsPanel::init() {
    if (!Node::init()) return false;
    // Only a game in a window can go fullscreen (a phone, a headless run cannot).
    const bool windowed = platform::WindowControl::get() != nullptr;
    const float height = kRowHeight * (windowed ? 4 : 3) + 16;
    setContentSize(platform::Size(kWidth, height));
    setAnchorPoint(platform::Vec2(0, 0));
    if (platform::LayerColor* back =
            platform::LayerColor::create(platform::Color4B(30, 24, 70, 225), kWidth, height))
        addChild(back, -1);

    float y = height - kRowHeight / 2 - 8;
    addLabel("Music", 20, y, false);
    m_pVolume[0] = addButton("-", kMinusX, y, &SettingsPanel::musicDown);
    m_pMusicValue = addLabel("", kValueX, y, true);
    m_pVolume[1] = addButton("+", kPlusX, y, &SettingsPanel::musicUp);
    y -= kRowHeight;
    addLabel("Effects", 20, y, false);
    m_pVolume[2] = addButton("-", kMinusX, y, &SettingsPanel::effectsDown);
    m_pEffectValue = addLabel("", kValueX, y, true);
    m_pVolume[3] = addButton("+", kPlusX, y, &SettingsPanel::effectsUp);
    y -= kRowHeight;
    if (windowed) {
        addLabel("Fullscreen", 20, y, false);
        m_pFullscreen = addButton("", kPlusX - 35, y, &SettingsPanel::toggleFullscreen);
        y -= kRowHeight;
    }
    addLabel("Reduced motion", 20, y, false);
    m_pMotion = addButton("", kPlusX - 35, y, &SettingsPanel::toggleMotion);
    refresh();
    return true;
}

Button* SettingsPanel::addButton(const std::string& text, float x, float y, void (SettingsPanel::*click)()) {
    Button* button = Button::create("but_1.png", "but_2.png", "but_2.png", platform::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setPosition(x, y);
    button->setScale(kButtonScale);
    button->setTouchEnabled(true);
    button->setTitleText(text);
    button->setTitleFontSize(44);
    button->addTouchEventListener([this, click](platform::Ref*, Button::TouchEventType type) {
        if (type != Button::TouchEventType::ENDED) return;
        ESound::playClick();
        (this->*click)();
        refresh();
    });
    addChild(button);
    return button;
}

Label* SettingsPanel::addLabel(const std::string& text, float x, float y, bool centred) {
    Label* label = Label::createWithSystemFont(text, "Arial", 28);
    if (!label) return nullptr;
    label->setAnchorPoint(platform::Vec2(centred ? 0.5f : 0, 0.5f));
    label->setPosition(x, y);
    addChild(label);
    return label;
}

void SettingsPanel::refresh() {
    ESound* sound = ESound::getInstance();
    if (m_pMusicValue) m_pMusicValue->setString(percent(sound->getMusicVolume()));
    if (m_pEffectValue) m_pEffectValue->setString(percent(sound->getEffectVolume()));
    platform::WindowControl* window = platform::WindowControl::get();
    if (m_pFullscreen) m_pFullscreen->setTitleText(onOff(window && window->isFullscreen()));
    if (m_pMotion) m_pMotion->setTitleText(onOff(motion::reduced()));
}

void SettingsPanel::musicDown() {
    ESound::getInstance()->setMusicVolume(ESound::getInstance()->getMusicVolume() - kVolumeStep);
}
void SettingsPanel::musicUp() {
    ESound::getInstance()->setMusicVolume(ESound::getInstance()->getMusicVolume() + kVolumeStep);
}
void SettingsPanel::effectsDown() {
    ESound::getInstance()->setEffectVolume(ESound::getInstance()->getEffectVolume() - kVolumeStep);
}
void SettingsPanel::effectsUp() {
    ESound::getInstance()->setEffectVolume(ESound::getInstance()->getEffectVolume() + kVolumeStep);
}

void SettingsPanel::toggleFullscreen() {
    if (platform::WindowControl* window = platform::WindowControl::get())
        window->setFullscreen(!window->isFullscreen());
}

void SettingsPanel::toggleMotion() { motion::setReduced(!motion::reduced()); }
