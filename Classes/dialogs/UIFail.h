#pragma once
// The level-failed screen, laid over the out-of-steps popup when the player gives up. It rolls
// up the run's score and shows the stars that score passed, and leads home or into the level
// again. It stores nothing: a lost level keeps no score, pays nothing and reports nothing.
#include "base/ECreate.h"
#include "base/UILayer.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Button.h"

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

    void home(platform::Ref* sender, TouchType type);
    void restart(platform::Ref* sender, TouchType type);

    platform::Button* getHomeButton() const { return m_pHomeButton; }
    platform::Button* getRestartButton() const { return m_pRestartButton; }

private:
    platform::Button* m_pHomeButton = nullptr;
    platform::Button* m_pRestartButton = nullptr;
};
