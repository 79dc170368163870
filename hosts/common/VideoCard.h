#pragma once
// The desktop's stand-in for a rewarded video. A phone's host plays an advertisement of about
// 15 s over the game before it pays; the desktop has none, so it shows this card for as long:
// over the whole window, with the seconds left and a bar that fills, and no way past it. While
// it shows it takes every touch and key, as the phone's video player would. The bridge that
// shows it ends it (removes it) when the time is up, and pays then.
#include <string>

#include "platform/scene/Layer.h"

namespace platform {
class Label;
class LayerColor;
}  // namespace platform

namespace desktop {

class VideoCard final : public platform::Layer {
public:
    // Above anything a scene holds.
    static constexpr int kZ = 2000000000;

    // A card that counts `seconds` down (the bridge's DesktopHostBridge::kVideoSeconds).
    static VideoCard* create(float seconds);

    void update(float dt) override;
    // Whole seconds still to watch, as the card shows them (15 … 1).
    int secondsLeft() const;
    const std::string& countdownText() const;

private:
    VideoCard() = default;
    bool initWithSeconds(float seconds);

    float m_seconds = 0;
    float m_elapsed = 0;
    platform::Label* m_pCountdown = nullptr;
    platform::LayerColor* m_pBar = nullptr;
    float m_barWidth = 0;
};

}  // namespace desktop
