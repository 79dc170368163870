#pragma once
// The level start dialog over the level map: the level's number, targets and steps, three
// items for gold and the start button. Starting needs more than 4 lives; the dialog spends
// none (the level takes them at its first move): with too few it closes and asks the map for
// the lives popup (notice::kAddLives).
#include "base/UILayer.h"
#include "platform/scene/Button.h"

namespace platform {
class Node;
class Sprite;
}  // namespace platform

class UIStart final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;

    static constexpr int kOfferCount = 3;
    // The inventory item each slot offers.
    static constexpr int kOfferedItem[kOfferCount] = {0, 3, 4};

    // `level` counts from 0; EGameData already holds that level.
    static UIStart* create(int level);

    UIStart() = default;
    ~UIStart() override;
    bool init(int level);
    using UILayer::init;

    void StartClick(platform::Ref* sender, TouchType type);
    // The three item buttons: tag = slot · 10 + item.
    void ShopClick(platform::Ref* sender, TouchType type);
    void CloseClick(platform::Ref* sender, TouchType type);
    // The flying life has reached the start button.
    void start(platform::Node* node);
    void backgroundFinish();
    void butFinish();

    int getLevel() const { return m_iLevel; }
    platform::Sprite* getPanel() const { return m_pPanel; }
    platform::Button* getStartButton() const { return m_pStartButton; }
    platform::Sprite* getLifeBadge() const { return m_pLifeBadge; }
    // Null once it has landed.
    platform::Sprite* getFlyingLife() const { return m_pFlyingLife; }
    platform::Sprite* getItemMark(int slot) const;
    platform::Button* getItemButton(int slot) const;
    platform::Button* getCloseButton() const { return m_pCloseButton; }

private:
    void addTargets();
    // Off its parent, kept alive to the end of the frame (it runs inside its own handlers).
    void close();

    int m_iLevel = 0;
    platform::Sprite* m_pPanel = nullptr;
    platform::Sprite* m_pItemMarks[kOfferCount] = {nullptr, nullptr, nullptr};
    platform::Button* m_pStartButton = nullptr;
    platform::Sprite* m_pLifeBadge = nullptr;
    platform::Sprite* m_pFlyingLife = nullptr;
    platform::Button* m_pItemButtons[kOfferCount] = {nullptr, nullptr, nullptr};
    platform::Button* m_pCloseButton = nullptr;
};
