#pragma once
// The two screens that hide loading work. UILoadingLayer is the first scene of the game: the
// logo, every shared atlas and animation loaded in one go, the menu music, then the next
// screen. LoadingSpri is the overlay over a level screen while it builds: a picture with a
// random tip and a flying star, fading through black after about two and a half seconds.
#include <vector>

#include "base/ECreate.h"
#include "base/UILayer.h"

namespace platform {
class LayerColor;
class Node;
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

class LoadingSpri final : public UILayer {
public:
    static LoadingSpri* create(bool show);

    LoadingSpri() = default;
    ~LoadingSpri() override;
    bool init(bool show);
    using UILayer::init;
    // The fade, every 0.01 s.
    void update(float dt) override;
    void showStarEnd(platform::Node* node);

    float getTime() const { return m_fTime; }
    platform::LayerColor* getShade() const { return m_pShade; }
    platform::Sprite* getLoadingPic() const { return m_pLoadingPic; }
    platform::Sprite* getRunStar() const { return m_pRunStar; }
    platform::Sprite* getTipPic() const { return m_pTipPic; }

private:
    platform::LayerColor* m_pShade = nullptr;
    float m_fTime = 0;
    platform::Sprite* m_pLoadingPic = nullptr;
    platform::Sprite* m_pRunStar = nullptr;
    platform::Sprite* m_pTipPic = nullptr;
    platform::Sprite* m_pBg1 = nullptr;
    platform::Sprite* m_pBg2 = nullptr;
};
