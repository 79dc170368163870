#pragma once
// The first scene of the game: the logo, every shared atlas and animation loaded in one go, the
// menu music, then the next screen.
#include <vector>

#include "base/ECreate.h"
#include "base/UILayer.h"

namespace platform {
class Scene;
class Sprite;
}  // namespace platform

// One of the atlases and animations every later screen takes from the caches.
struct SharedAsset {
    const char* texture;
    const char* frames;
    const char* animation;  // null for a plain atlas
};

class UILoadingLayer final : public UILayer {
public:
    E_CREATE_FUNC(UILoadingLayer)
    static platform::Scene* createScene();

    UILoadingLayer() = default;
    ~UILoadingLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Loads every shared atlas and animation; a missing one is one log line naming the file.
    static void runResourceTick();
    // What runResourceTick loads, in its order.
    static const std::vector<SharedAsset>& sharedAssets();
    void CloseLogo();
    void loadResourceTick(float dt);

    platform::Sprite* getLogo() const { return m_pLogo; }

private:
    platform::Sprite* m_pLogo = nullptr;
};
