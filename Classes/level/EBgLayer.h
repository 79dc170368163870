/*
 * A UI layer with one fixed picture; EGameScene creates and adds it first, beneath its other
 * layers.
 */
#pragma once
// The level scene's background picture.
#include "base/ECreate.h"
#include "base/UILayer.h"

class EBgLayer final : public UILayer {
public:
    E_CREATE_FUNC(EBgLayer)

    EBgLayer() = default;
    ~EBgLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    static constexpr const char* kPicture = "ui_game_bg.jpg";
};
