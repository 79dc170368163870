#pragma once
// The overlay over a level screen while it builds: a picture with a tip about the level and a
// flying star, fading through black after about two and a half seconds.
#include "base/UILayer.h"

class EGameData;

namespace platform {
class LayerColor;
class Node;
class Sprite;
}  // namespace platform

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
    // The tip ("rand_loading%d.png") for what the level brings: the monster, food, the fruit,
    // water, ice, or wood and mud, by its targets and its board, in that order; a level of
    // colours only gets one of the two tips about props, `random` choosing which.
    static int tipFor(const EGameData& level, long random);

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
