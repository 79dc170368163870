#pragma once
// The level-passed screen, laid over the level screen when the end bonus is over. The level
// screen first keeps the pass (recordPass: the run score as the level's best when it is higher
// or the first, the gold of the stars earned, twice as much on a first pass) and hands the
// gold to the screen, which shows it, reports the pass and, from the fifth level on, asks for a
// full-screen advertisement. Then, on its own timeline: the stars light
// one by one, the buttons fade in and the score rolls up, and the celebration turns behind the
// board until a button leaves the screen. The headline names the level ("Level 3 passed!"); a
// pass below the first star shows no star row and no gold plaque, only the pass and the score
// a star needs.
#include "base/ECreate.h"
#include "base/UILayer.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Button.h"

namespace platform {
class Node;
class Sprite;
}  // namespace platform

class UISuccess final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;

    // The screen of a pass that paid `gold`.
    static UISuccess* create(int gold);
    // Keeps the pass of the level just played in the profile and returns the gold it paid.
    static int recordPass();

    UISuccess() = default;
    ~UISuccess() override;
    bool init() override;

    // Buttons, empty stars (when a star was earned) and the score roll-up (0.5 s after opening).
    void AddSpri();
    void changScore(int digit, const platform::Vec2& position, float delay);
    // One star check each (0.3, 0.8 and 1.3 s): the burst and its sound, the star 0.4 s later.
    void starAni();
    void addStar();
    // The celebration behind the board (2.5 s).
    void addAni();
    void Ani2(platform::Node* node);
    void Ani3(platform::Node* node);

    void home(platform::Ref* sender, TouchType type);
    void restart(platform::Ref* sender, TouchType type);
    void next(platform::Ref* sender, TouchType type);

    // The gold this pass paid, for the plaque.
    static int goldReward(int runScore, bool firstPass);
    // The gold a pass with `stars` stars (its best) pays.
    static int starGold(int stars, bool firstPass);

    int getStarChecks() const { return m_iStarChecks; }
    int getStarsShown() const { return m_iStarsShown; }
    platform::Sprite* getEmptyStar(int i) const { return m_pEmptyStars[i]; }
    // Null on a pass without a star.
    platform::Sprite* getPlaque() const { return m_pPlaque; }
    bool starEarned() const { return m_bStarEarned; }
    platform::Button* getHomeButton() const { return m_pHomeButton; }
    platform::Button* getRestartButton() const { return m_pRestartButton; }
    platform::Button* getNextButton() const { return m_pNextButton; }

private:
    int m_iReward = 0;
    int m_iStarChecks = 0;
    int m_iStarsShown = 0;
    bool m_bStarEarned = false;
    platform::Sprite* m_pEmptyStars[3] = {};
    platform::Sprite* m_pPlaque = nullptr;
    platform::Button* m_pHomeButton = nullptr;
    platform::Button* m_pRestartButton = nullptr;
    platform::Button* m_pNextButton = nullptr;
};
