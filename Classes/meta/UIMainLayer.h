#pragma once
// The title screen: background, logo, a pulsing tap hint and the music and effects toggles.
// A tap anywhere else fades into the level map; the back key leaves the game through the host.
#include "base/ECreate.h"
#include "base/UILayer.h"
#include "platform/scene/Button.h"

class SettingsPanel;

namespace platform {
class Event;
class Node;
class Scene;
class Sprite;
}  // namespace platform

class UIMainLayer final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;
    // The key code the hosts give the device's back key (Escape on the desktop).
    static constexpr int kBackKey = 8;

    E_CREATE_FUNC(UIMainLayer)
    static platform::Scene* createScene();

    UIMainLayer() = default;
    ~UIMainLayer() override;
    void onEnter() override;
    void onExit() override;
    // Clears the start lock, every 0.1 s.
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(int keyCode, platform::Event* event);
    // Escape on the title: "Quit Starfall?", yes leaves the game as the back key did.
    void askToQuit();
    void quitGame();

    void startClick(platform::Ref* sender, TouchType type);
    // The names are crossed on purpose: soundClick switches the music, musicClick the effects.
    void soundClick(platform::Ref* sender, TouchType type);
    void musicClick(platform::Ref* sender, TouchType type);
    void starShack(platform::Node* node);

    platform::Sprite* getBackground() const { return m_pBackground; }
    float getStartLock() const { return m_fStartLock; }
    platform::Button* getStartArea() const { return m_pStartArea; }
    // The "tap to start" words as a button: the keyboard's way on (first in the focus order).
    platform::Button* getPlayButton() const { return m_pPlayButton; }
    platform::Button* getMusicToggle() const { return m_pMusicToggle; }
    platform::Button* getEffectToggle() const { return m_pEffectToggle; }
    // The gear above the toggles opens the settings (volumes, fullscreen, reduced motion).
    platform::Button* getSettingsToggle() const { return m_pSettingsToggle; }
    SettingsPanel* getSettingsPanel() const { return m_pSettingsPanel; }
    platform::Sprite* getHint() const { return m_pHint; }

private:
    void showMusicSwitch(platform::Button* toggle, bool on);
    void showEffectSwitch(platform::Button* toggle, bool on);

    platform::Sprite* m_pBackground = nullptr;
    float m_fStartLock = 1.0f;
    bool m_bLeaving = false;  // the fade into the map has begun; further taps wait for it
    platform::Sprite* m_pHint = nullptr;
    platform::Button* m_pMusicToggle = nullptr;
    platform::Button* m_pEffectToggle = nullptr;
    platform::Button* m_pSettingsToggle = nullptr;
    SettingsPanel* m_pSettingsPanel = nullptr;  // a child, hidden until the gear is pressed
    platform::Button* m_pStartArea = nullptr;
    platform::Button* m_pPlayButton = nullptr;
};
