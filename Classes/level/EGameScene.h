#pragma once
// The scene of a running level: background, level screen and touch catcher, each drawn over
// the one before. The level must already be loaded into EGameData when it is created.
#include "base/ECreate.h"
#include "platform/scene/Scene.h"

class EGameScene final : public platform::Scene {
public:
    E_CREATE_FUNC(EGameScene)

    EGameScene() = default;
    ~EGameScene() override;
    bool init() override;
};
