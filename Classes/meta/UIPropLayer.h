#pragma once
// The level map: a tall scrolling picture with a button per level of the level file along a
// path of stepping stones. Finished levels show their stars, the first unfinished one is the
// current level and carries the player's marker, later ones are locked. The top bar shows
// lives (with the time to the next one) and gold, and leads to the shop; the back button
// and the back key return to the title. At rest no level button and not the marker stands
// under the top bar or the corner buttons. After a passed level (arrival, `normal` false) the
// marker walks on to the next level and its start dialog opens by itself.
#include <string>
#include <vector>

#include "base/UILayer.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Button.h"

namespace platform {
class Armature;
class Event;
class Node;
class Scene;
class ScrollView;
class Sprite;
enum class MovementEventType;
}  // namespace platform

// Where the map puts what, from the level file and "level/checkPoing.xml". The positions
// repeat every kPathRise units upwards, one page of picture is kPageHeight high; everything
// stands kApron above the scroll view's bottom.
struct LevelMapLayout {
    static constexpr const char* kPathFile = "level/checkPoing.xml";
    static constexpr int kPathLength = 28;
    static constexpr float kPathRise = 3072;
    static constexpr float kPageHeight = 1136;
    // The whole map stands this much higher in its scroll view than its pages alone put it, on a strip
    // of the last picture (which continues the first): at the bottom end the map can then rest
    // with no level button under the top bar on the tallest window too.
    static constexpr float kApron = 220;
    static constexpr int kPictures = 5;

    // Map pages for `levels` levels.
    static int pageCount(int levels);
    // Reads both files once. A path of fewer than 28 positions or with an entry that is not
    // two numbers leaves the levels on the bad entries without a place (one log line); a
    // level the level file lists but does not hold is `missing` (one log line).
    static LevelMapLayout read();

    int levels = 0;
    std::vector<platform::Vec2> path;          // the 28 positions of one rise
    std::vector<bool> pathValid;               // per entry of `path`
    std::vector<bool> missing;                 // per level: listed in "MaxLevel" but not in the file
    std::vector<std::vector<int>> starScores;  // per level: the "starScore" thresholds

    // Level i's button corner, false when its path entry is bad.
    bool position(int level, platform::Vec2* at) const;
};

class UIPropLayer final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;
    static constexpr int kBackKey = 8;
    static constexpr int kShopTag = 2;

    static platform::Scene* createScene(bool normal);
    static UIPropLayer* create(bool normal);

    UIPropLayer() = default;
    ~UIPropLayer() override;
    bool init(bool normal);
    using UILayer::init;
    void onEnter() override;
    void onExit() override;
    // The counters, every 0.1 s.
    void update(float dt) override;
    void onKeyReleased(int keyCode, platform::Event* event);

    void startClick(platform::Ref* sender, TouchType type);
    void shopClick(platform::Ref* sender, TouchType type);
    void BuyTiliClick(platform::Ref* sender, TouchType type);
    void AddTili(platform::Ref* object);
    void backClick(platform::Ref* sender, TouchType type);

    void ballMove(platform::Node* node);
    void butFinish(platform::Node* node);
    void moveEnd(platform::Node* node);
    void aniEndCallBack(platform::Armature* armature, platform::MovementEventType type,
                        const std::string& movementId);
    void changeScore(platform::Node* node);

    // Where the marker stands for the level button with corner `corner`, and what it covers there
    // (including its bobbing).
    static platform::Vec2 markerPlace(const platform::Vec2& corner);
    static platform::Rect markerBox(const platform::Vec2& at);
    // Whether two boxes share more than an edge.
    static bool overlaps(const platform::Rect& a, const platform::Rect& b);

    platform::ScrollView* getScrollView() const { return m_pScrollView; }
    // What stands over the map in window points (the top bar, the shop icon, the back button).
    const std::vector<platform::Rect>& getHudBoxes() const { return m_vecHudBoxes; }
    platform::Button* getNewLevelButton() const { return m_pNewLevelButton; }
    // The level's button on the map, null for a level without a place.
    platform::Button* getLevelButton(int level) const;
    platform::Sprite* getMarker() const { return m_pMarker; }
    platform::Sprite* getLifeDigit(int i) const { return m_pLifeDigit[i]; }
    platform::Sprite* getGoldDigit(int i) const { return m_pGoldDigit[i]; }
    platform::Sprite* getCountdownDigit(int i) const { return m_pCountdownDigit[i]; }
    platform::Sprite* getCountdownColon() const { return m_pCountdownColon; }
    platform::Sprite* getCountdownIcon() const { return m_pCountdownIcon; }
    platform::Button* getLivesButton() const { return m_pLivesButton; }
    platform::Button* getGoldButton() const { return m_pGoldButton; }
    platform::Button* getShopButton() const { return m_pShopButton; }
    platform::Button* getBackButton() const { return m_pBackButton; }
    int getCurrentLevel() const { return m_iCurrentLevel; }

private:
    // UIPropLayerMap.cpp
    void buildMap(const LevelMapLayout& layout, bool normal);
    void addLevel(const LevelMapLayout& layout, int level, bool arrival, platform::Vec2* last);
    void addMarker(const platform::Vec2& at, const platform::Vec2& from, bool walk);
    void addStones(const LevelMapLayout& layout);
    // The rest offset: the usual one (the current button 500 above the bottom edge) unless a button or the
    // marker would be under the top bar or a corner button there, else the nearest offset where none is.
    void settleScroll();
    bool clearAtRest(float offsetY) const;
    void keepClear(platform::Node* node);
    // UIPropLayerTopBar.cpp
    void buildTopBar();
    void showLives(int lives);
    void showGold(int gold);
    void showCountdown();
    void buildCorner();

    platform::Button* m_pNewLevelButton = nullptr;
    platform::ScrollView* m_pScrollView = nullptr;  // retained
    platform::Sprite* m_pCountdownIcon = nullptr;
    platform::Sprite* m_pCountdownColon = nullptr;
    platform::Sprite* m_pLifeDigit[2] = {nullptr, nullptr};
    platform::Sprite* m_pGoldDigit[10] = {};
    platform::Sprite* m_pCountdownDigit[4] = {nullptr, nullptr, nullptr, nullptr};

    std::vector<platform::Button*> m_vecLevelButtons;  // per level; null without a place
    std::vector<platform::Rect> m_vecHudBoxes;
    platform::Sprite* m_pMarker = nullptr;
    platform::Button* m_pLivesButton = nullptr;
    platform::Button* m_pGoldButton = nullptr;
    platform::Button* m_pShopButton = nullptr;
    platform::Button* m_pBackButton = nullptr;
    int m_iCurrentLevel = -1;  // -1: every level finished
    bool m_bBurstDone = false;
};
