#pragma once
// The level-failed screen, laid over the out-of-steps popup when the player gives up. Under
// its headline ("Level 3 failed") it lists the targets still open with their counts, rolls up
// the run's score and shows the stars that score passed, and leads home or into the level
// again. It stores nothing: a lost level keeps no score, pays nothing and reports nothing.
#include <vector>

#include "base/ECreate.h"
#include "base/UILayer.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Button.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform

class UIFail final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;

    E_CREATE_FUNC(UIFail)

    UIFail() = default;
    ~UIFail() override;
    bool init() override;

    // Buttons, stars and the score roll-up (0.5 s after opening).
    void AddSpri();
    void changScore(int digit, const platform::Vec2& position, float delay);
    // The targets the run left open (up to four), each its picture and the count still needed.
    void addOpenTargets();

    void home(platform::Ref* sender, TouchType type);
    void restart(platform::Ref* sender, TouchType type);

    platform::Button* getHomeButton() const { return m_pHomeButton; }
    platform::Button* getRestartButton() const { return m_pRestartButton; }
    const std::vector<platform::Sprite*>& getTargetIcons() const { return m_vecTargetIcons; }
    const std::vector<platform::Label*>& getTargetCounts() const { return m_vecTargetCounts; }

private:
    platform::Button* m_pHomeButton = nullptr;
    platform::Button* m_pRestartButton = nullptr;
    std::vector<platform::Sprite*> m_vecTargetIcons;
    std::vector<platform::Label*> m_vecTargetCounts;
};
