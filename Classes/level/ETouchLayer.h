#pragma once
// The level scene's touch catcher: every touch that begins on the board (no button claimed
// it) becomes one notice::kTouch with the touch as its object, in the order of
// the event. Moved, ended and cancelled touches post nothing.
#include <vector>

#include "base/ECreate.h"
#include "base/UILayer.h"

class ETouchLayer final : public UILayer {
public:
    E_CREATE_FUNC(ETouchLayer)

    ETouchLayer() = default;
    ~ETouchLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<platform::Touch*>& touches, platform::Event* event) override;
    void onTouchesMoved(const std::vector<platform::Touch*>& touches, platform::Event* event) override;
    void onTouchesEnded(const std::vector<platform::Touch*>& touches, platform::Event* event) override;
    void onTouchesCancelled(const std::vector<platform::Touch*>& touches, platform::Event* event) override;
};
