#pragma once
// The scene of every menu screen: an empty root layer, over which the screen's own layer is
// added by its createScene().
#include "base/ECreate.h"
#include "platform/scene/Scene.h"

class UILayer;

class UIScene final : public platform::Scene {
public:
    E_CREATE_FUNC(UIScene)

    UIScene() = default;
    ~UIScene() override;
    bool init() override;

    UILayer* getRootLayer() const { return m_pRootLayer; }

protected:
    UILayer* m_pRootLayer = nullptr;  // a child of the scene; the scene owns it
};
