// The map's top bar (lives with the time to the next one, gold) and its corner buttons (the
// shop icon, back), all on the layer above the scrolling map.
#include <algorithm>
#include <cstdint>

#include "base/ScreenKit.h"
#include "data/EManual.h"
#include "meta/UIPropLayer.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr float kCounterScale = 1.3f;
constexpr int kCounterZ = 15;
constexpr float kShopX = 46;

// The bar's pieces are placed by their distance below this height, so they keep to the top edge on
// screens of different heights.
float topY() { return platform::Director::getInstance().getVisibleSize().height; }

// The anchor is the middle of the lower edge, so `at` is where the digit stands and the 1.3 scale
// grows it upwards and to both sides. Returns null when the picture could not be added; the code
// that uses the digits checks for that.
platform::Sprite* addCounterDigit(platform::Node* parent, int digit, const Vec2& at) {
    platform::Sprite* sprite =
        screen::addPicture(parent, screen::digitFrame("addTiliNum_%d.png", digit), at, kCounterZ);
    if (sprite) {
        sprite->setScale(kCounterScale);
        sprite->setAnchorPoint(Vec2(0.5f, 0));
    }
    return sprite;
}

// Swaps only the picture. Callers set position and visibility themselves, as showLives() and
// showGold() do.
void showDigit(platform::Sprite* sprite, int digit) {
    if (sprite) sprite->setSpriteFrame(screen::digitFrame("addTiliNum_%d.png", digit));
}

int64_t nowSeconds() { return platform::Clock::seconds(); }

}  // namespace

void UIPropLayer::buildTopBar() {
    using namespace platform;
    const float H = topY();
    m_pLivesButton =
        screen::addButton(this, "shop_clod_bg_2.png", "shop_clod_bg_2.png", Vec2(103, H - 35), 9);
    if (m_pLivesButton) {
        m_pLivesButton->setTouchEnabled(true);
        m_pLivesButton->addTouchEventListener(
            [this](Ref* sender, TouchType type) { BuyTiliClick(sender, type); });
    }
    Sprite* heart = screen::addPicture(this, "tili.png", Vec2(38, H - 30), 10);
    if (heart) screen::addPicture(heart, "start_add.png", Vec2(30, 10), 0);
    m_pLifeDigit[0] = addCounterDigit(this, 0, Vec2(86, H - 45));
    m_pLifeDigit[1] = addCounterDigit(this, 0, Vec2(98, H - 45));
    screen::addPicture(this, "Choice_xiegang.png", Vec2(109, H - 35), kCounterZ);
    addCounterDigit(this, 3, Vec2(121, H - 45));
    addCounterDigit(this, 0, Vec2(133, H - 45));

    keepClear(m_pLivesButton);
    keepClear(heart);
    Button* goldPanel =
        screen::addButton(this, "shop_clod_bg_2.png", "shop_clod_bg_2.png", Vec2(535, H - 35), 9);
    keepClear(goldPanel);
    m_pGoldButton = screen::addButton(this, "clod_2.png", "clod_2.png", Vec2(475, H - 30), 10);
    if (m_pGoldButton) {
        m_pGoldButton->setTag(kShopTag);
        m_pGoldButton->setTouchEnabled(true);
        m_pGoldButton->addTouchEventListener(
            [this](Ref* sender, TouchType type) { shopClick(sender, type); });
    }
    screen::addPicture(this, "start_add.png", Vec2(489, H - 44), 11);
    for (int i = 0; i < 10; ++i) {
        m_pGoldDigit[i] =
            screen::addPicture(this, "addTiliNum_0.png", Vec2(520 + 12.0f * i, H - 35), kCounterZ);
        if (m_pGoldDigit[i]) m_pGoldDigit[i]->setScale(kCounterScale);
    }

    static const float kCountdownX[4] = {33, 43, 60, 70};
    for (int i = 0; i < 4; ++i)
        m_pCountdownDigit[i] =
            screen::addPicture(this, "addTiliNum_0.png", Vec2(kCountdownX[i], H - 70), kCounterZ);
    m_pCountdownColon = screen::addPicture(this, "Chocie_fehao.png", Vec2(52, H - 70), kCounterZ);
    m_pCountdownIcon = screen::addPicture(this, "Choice_tili.png", Vec2(138, H - 70), kCounterZ);
    keepClear(m_pGoldButton);
    for (Sprite* digit : m_pCountdownDigit) keepClear(digit);
    keepClear(m_pCountdownIcon);
}

void UIPropLayer::buildCorner() {
    using namespace platform;
    const float H = topY();
    // The shop stands in the left margin with the back button, where the map pictures grow no
    // trees (they keep them to the right margin), so neither ever stands on one.
    if (Sprite* glow = screen::addPicture(this, "start_icon_bg.png", Vec2(kShopX - 5, H - 350), 1000)) {
        glow->runAction(
            Sequence::create(DelayTime::create(0.1f), CallFuncN::create([this](Node* n) { butFinish(n); })));
    }
    m_pShopButton =
        screen::addButton(this, "start_icon_2.png", "start_icon_2.png", Vec2(kShopX, H - 350), 1001);
    if (m_pShopButton) {
        m_pShopButton->setTag(kShopTag);
        m_pShopButton->setTouchEnabled(true);
        m_pShopButton->addTouchEventListener(
            [this](Ref* sender, TouchType type) { shopClick(sender, type); });
    }
    keepClear(m_pShopButton);
    keepClear(screen::addPicture(this, "start_txt_2.png", Vec2(kShopX, H - 387), 1002));

    m_pBackButton =
        screen::addButton(this, "ui_game_setting_0.png", "ui_game_setting_0_1.png", Vec2(40, 140), 99);
    if (m_pBackButton) {
        m_pBackButton->setTouchEnabled(true);
        m_pBackButton->addTouchEventListener(
            [this](Ref* sender, TouchType type) { backClick(sender, type); });
    }
    keepClear(m_pBackButton);
    // No bottom band: the map pictures run to the window's edge.
}

void UIPropLayer::update(float) {
    EManual* profile = EManual::getInstance();
    showLives(profile->m_iLife);
    showGold(profile->m_iGold);
    if (profile->m_iLife == EManual::kMaxLife) {
        for (platform::Sprite* digit : m_pCountdownDigit) {
            if (digit) digit->setVisible(false);
        }
        if (m_pCountdownColon) m_pCountdownColon->setVisible(false);
        if (m_pCountdownIcon) m_pCountdownIcon->setVisible(false);
        profile->holdLifeClockWhileFull();
    } else {
        showCountdown();
    }
}

void UIPropLayer::showLives(int lives) {
    // Two digit pictures: a count the profile should never hold still draws as digits.
    lives = std::clamp(lives, 0, 99);
    const float H = topY();
    showDigit(m_pLifeDigit[0], lives / 10);
    showDigit(m_pLifeDigit[1], lives % 10);
    // The ones digit keeps its place beside the slash, so "3/30" reads as one group.
    if (m_pLifeDigit[0]) m_pLifeDigit[0]->setVisible(lives >= 10);
    if (m_pLifeDigit[1]) m_pLifeDigit[1]->setPosition(Vec2(98, H - 45));
}

void UIPropLayer::showGold(int gold) {
    const std::vector<int> digits = screen::decimalDigits(gold);
    const float H = topY();
    // The number is left-aligned: digits[0] goes to x 520 and each further digit 12 to the right,
    // so 250 takes 520, 532 and 544 and the other seven sprites are hidden.
    for (size_t i = 0; i < 10; ++i) {
        platform::Sprite* sprite = m_pGoldDigit[i];
        if (!sprite) continue;
        const bool shown = i < digits.size();
        sprite->setVisible(shown);
        if (shown) {
            showDigit(sprite, digits[i]);
            sprite->setPosition(520 + 12.0f * static_cast<float>(i), H - 35);
        }
    }
}

void UIPropLayer::showCountdown() {
    const EManual* profile = EManual::getInstance();
    // A clock set back or a stored time from the future would count beyond what four digits hold.
    const int rem = static_cast<int>(
        std::clamp<int64_t>(profile->m_iAddLifeTime - nowSeconds() + EManual::kLifeSeconds, 0, 5999));
    const int digits[4] = {rem / 600, rem / 60 % 10, rem % 60 / 10, rem % 60 % 10};
    for (int i = 0; i < 4; ++i) showDigit(m_pCountdownDigit[i], digits[i]);
}
