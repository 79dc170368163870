#pragma once
// The base of every screen layer: all screens share one base so that layer-wide behaviour has
// one home. It keeps the platform's layer behaviour and adds no state.
#include "base/ECreate.h"
#include "platform/scene/Layer.h"

class UILayer : public platform::Layer {
public:
    E_CREATE_FUNC(UILayer)

    UILayer() = default;
    ~UILayer() override;
    void onEnter() override;
    void onExit() override;
    // The platform's layer set-up (window-sized); returns its result.
    bool init() override;
};
