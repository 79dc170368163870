#pragma once
// The item shop, laid over the screen that opens it (the level map, or the start dialog when
// the gold is short), open on the tab the player came for: a gold tab whose rewarded video
// pays gold after a 60 s cool-down, with what passing levels pays and the gold held, and an
// item tab selling the five player items. It owns the two data files of the shop:
// "level/shop.xml" (prices, the video's shown amount) and "level/language.xml" (its text), both
// read again whenever a value is needed.
#include <optional>
#include <string>

#include "base/ECreate.h"
#include "base/UILayer.h"
#include "platform/scene/Button.h"

namespace platform {
class Label;
class Node;
class Sprite;
}  // namespace platform

class EShopScene final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;

    static constexpr const char* kPriceFile = "level/shop.xml";
    static constexpr const char* kTextFile = "level/language.xml";
    static constexpr int kVideoCoolDown = 60;

    enum class Tab { Gold, Items };

    // The shop open on `opening`: the items for a player who came to buy, the gold for one who
    // came for gold or lacked it.
    static EShopScene* create(Tab opening = Tab::Gold);

    EShopScene() = default;
    ~EShopScene() override;
    bool init() override;
    bool init(Tab opening);

    // The price of item `item` (0–4) under "needGold<item + 1>". An item whose price is
    // missing or not plain decimal digits is not for sale: none, with a log line.
    static std::optional<int> itemPrice(int item);

    // The not-enough-gold notice, for 2 s; several may stand at once.
    void addGoldMes();
    void addGoldUI();
    void addItemUI();

    void backClick(platform::Ref* sender, TouchType type);
    void GoldClick(platform::Ref* sender, TouchType type);
    void ItemClick(platform::Ref* sender, TouchType type);
    void BuyItemClick(platform::Ref* sender, TouchType type);
    void playVideo(platform::Ref* sender, TouchType type);
    // The video cool-down, every 0.5 s.
    void update(float dt) override;
    void clear(platform::Node* node);

    int getVideoWait() const { return m_iVideoWait; }
    platform::Label* getWaitLabel() const { return m_pWaitLabel; }
    platform::Sprite* getPanel() const { return m_pPanel; }
    platform::Button* getItemTab() const { return m_pItemTab; }
    platform::Button* getGoldTab() const { return m_pGoldTab; }
    platform::Node* getGoldPage() const { return m_pGoldPage; }
    platform::Node* getItemPage() const { return m_pItemPage; }
    platform::Label* getGoldHeld() const { return m_pGoldHeld; }

private:
    int m_iVideoWait = 0;
    platform::Label* m_pWaitLabel = nullptr;
    platform::Sprite* m_pPanel = nullptr;
    platform::Button* m_pItemTab = nullptr;
    platform::Button* m_pGoldTab = nullptr;
    platform::Node* m_pGoldPage = nullptr;
    platform::Node* m_pItemPage = nullptr;
    platform::Label* m_pGoldHeld = nullptr;  // on the gold page
};
