#pragma once
// The settings a desktop player expects, beside the level's pause menu: the music and effects
// volumes (ESound), fullscreen (when the game runs in a window: platform::WindowControl) and
// "reduced motion" (base/Motion.h). Each change is stored at once; the rows show what is set.
#include <string>

#include "platform/scene/Node.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

class SettingsPanel final : public platform::Node {
public:
    static SettingsPanel* create();
    bool init() override;

    // The rows' words from the settings as they stand.
    void refresh();
    platform::Label* getMusicValue() const { return m_pMusicValue; }
    platform::Label* getEffectValue() const { return m_pEffectValue; }
    platform::Button* getFullscreenButton() const { return m_pFullscreen; }
    platform::Button* getMotionButton() const { return m_pMotion; }
    // The -/+ of the music (0, 1) and effects (2, 3) volumes.
    platform::Button* getVolumeButton(int i) const { return m_pVolume[i]; }

    static constexpr float kWidth = 490;
    static constexpr int kVolumeStep = 10;

private:
    platform::Button* addButton(const std::string& text, float x, float y, void (SettingsPanel::*click)());
    platform::Label* addLabel(const std::string& text, float x, float y, bool centred);
    void musicDown();
    void musicUp();
    void effectsDown();
    void effectsUp();
    void toggleFullscreen();
    void toggleMotion();

    platform::Label* m_pMusicValue = nullptr;
    platform::Label* m_pEffectValue = nullptr;
    platform::Button* m_pFullscreen = nullptr;
    platform::Button* m_pMotion = nullptr;
    platform::Button* m_pVolume[4] = {};
};
