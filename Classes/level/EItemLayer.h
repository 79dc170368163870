#pragma once
// The layer of the level scene on which a level is played. It owns the board rules
// (EItemLogic), shows the pieces the rules create, and around the board draws the steps-left
// counter, the score bar with its star marks, up to four target counters, the monster with
// its health bar (or the mascot), the item bar and the settings buttons. The rules decide;
// this layer owns time: every delay and duration of a move is set here.
//
// Ownership: the layer holds one reference to the rules. Every picture, button and label field
// is a child of the layer (or of one of its children) and only looked at through the field;
// the bucket lists keep their pieces alive while a bucket converts them.
//
// Sources by concern: EItemLayer.cpp (fields, creation), EItemLayerSetup.cpp (the screen's
// layout and opening), EItemLayerEvents.cpp (observers, the 0.1 s tick, pause, settings),
// EItemLayerTouch.cpp (touch filter and move animation), EItemLayerBucket.cpp (bucket
// combinations), EItemLayerDrop.cpp (refill, landing, praise), EItemLayerTargets.cpp (steps,
// targets, score bar, score popup), EItemLayerMonster.cpp (monster and mascot), EItemLayerEnd.cpp
// (end of a level), EItemLayerItems.cpp (item bar and colour change), EItemLayerGuide.cpp (the
// new-player guide).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/UILayer.h"
#include "board/EItemLogic.h"
#include "level/LevelPhase.h"
#include "platform/action/Action.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Button.h"

class SettingsPanel;

namespace platform {
class BarIndicator;
class Label;
class LayerColor;
class Node;
class Sprite;
}  // namespace platform

class LoadingSpri;

class EItemLayer final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;

    static constexpr int kItemCount = 5;
    static constexpr int kMaxTargets = 4;
    // Digit slots of the steps counter and of each target counter: the third holds counts of
    // 100 or more, which a two-slot counter would misstate.
    static constexpr int kDigitSlots = 3;
    // Digit slots of the running score by the score bar.
    static constexpr int kScoreDigits = 7;

    static EItemLayer* create();

    EItemLayer();
    ~EItemLayer() override;

    // --- creation and layout (EItemLayerSetup.cpp)
    bool init() override;
    EItemLogic* getItemLogic() const { return m_pItemLogic.get(); }
    void setItemLogic(EItemLogic* logic) { m_pItemLogic = logic; }
    void openingAnimation();
    void openingAnimationStep();
    void openingAnimationFinish();
    void removeLoading();

    // --- events, tick, pause and settings (EItemLayerEvents.cpp)
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void gameRestart();
    void gameRefresh(platform::Ref* object);
    void dealySort();
    void bgClick(platform::Ref* sender, TouchType type);
    void closeClick(platform::Ref* sender, TouchType type);
    void backClick(platform::Ref* sender, TouchType type);
    void returnChoice(platform::Node* node);
    void soundClick(platform::Ref* sender, TouchType type);
    void musicClick(platform::Ref* sender, TouchType type);
    void addNeedChild(platform::Ref* object);
    void changIceMark(platform::Ref* object);

    // --- a move from touch to refill (EItemLayerTouch.cpp, EItemLayerBucket.cpp, EItemLayerDrop.cpp)
    void touch(platform::Ref* object);
    void dropLogic(EItemList& items, const platform::Vec2& point);
    void drop();
    // drop() after `seconds`, counted as due until it runs.
    void dropAfter(float seconds);
    // Nothing falls, no refill is due and the rules are not held: the board stands as the
    // player will find it, and only then is it judged for a move.
    bool boardSettled() const;
    void dropFinish(platform::Node* node);
    void endDrop(platform::Ref* object);
    void createProp(platform::Ref* object);
    void aniDelayStart(platform::Node* node);
    void aniEndCallBack(platform::Armature* armature, platform::MovementEventType type,
                        const std::string& movementId);
    void showScoreFinish(platform::Node* node);
    void synTongLogic(int bucket);
    void tongTouchMove(platform::Node* node);
    void endTongMove(platform::Node* node);
    void shackFinish(platform::Node* node);
    void endTongClear();
    static float getAngle(const platform::Vec2& from, const platform::Vec2& to);
    // The counters every level screen of the process shares (the step conversions' alternation,
    // the monster's hurt clock) back at their start: stopGame() calls it, so each game of a
    // process that plays many starts as the first.
    static void resetSharedState();

    // --- counters, score and monsters (EItemLayerTargets.cpp, EItemLayerMonster.cpp)
    void refreshLevelPoint(platform::Ref* object);
    void refreshStep(platform::Ref* object);
    void showScore(platform::Ref* object);
    void createHitMonster(platform::Node* node);
    void hitMonsterFinish(platform::Node* node);
    void showTargetFinish(platform::Node* node);
    void killMonster(float scale, bool withNext);
    void changeMonster(platform::Ref* object);
    void showMonster(platform::Node* node);
    void movementCallBack(platform::Armature* armature, platform::MovementEventType type,
                          const std::string& movementId);
    void changeTumBi(platform::Ref* object);
    void tumbiChange(platform::Node* node);
    void NullReturn(platform::Node* node);

    // --- the end of a level (EItemLayerEnd.cpp)
    void Success(platform::Ref* object);
    void endDel();
    void useEndStep(platform::Ref* object);
    void spriFinish();
    void playRunEffct();
    void end(platform::Ref* object);
    void addEndUI();
    void addFailUI();
    void Fail(platform::Ref* object);
    void AddStep(platform::Ref* object);

    // --- item bar and colour change (EItemLayerItems.cpp)
    void itemClick(platform::Ref* sender, TouchType type);
    void showNoneLeft(int item);
    // The note an empty item shows when pressed (tap or key); null when none is up.
    platform::Label* getNoneLeftNote() const { return m_pNoneLeftNote; }
    void changeColorClick(platform::Ref* sender, TouchType type);
    void addChangColor();
    void useChangItem(platform::Ref* object);

    // --- the new-player guide (EItemLayerGuide.cpp)
    void NewPlayerGuide();
    void nullClick(platform::Ref* sender, TouchType type);
    void touchmove(platform::Node* node);
    void biaoJimove(platform::Node* node);
    void txtmove(platform::Node* node);

    // --- keyboard play (EItemLayerKeys.cpp): a cursor over the board with its group lit,
    // Enter or Space tapping it, the items on 1-5, Escape and P the pause menu (the settings)
    void addKeyboard();
    void onKeyReleased(int keyCode, platform::Event* event);
    void moveCursor(int columns, int rows);
    // Redraws the cursor and the group under it (the board changes under a still cursor).
    void refreshCursor();
    // Opens the pause menu unless it is open, a dialog is over the level or the level is won.
    void pauseForKeyboard(platform::Ref* object);
    bool pauseMenuShown() const;
    bool dialogOverLevel() const;
    int getCursorColumn() const { return m_iCursorColumn; }
    int getCursorRow() const { return m_iCursorRow; }
    platform::Node* getKeyCursor() const { return m_pKeyCursor; }
    SettingsPanel* getSettingsPanel() const { return m_pSettingsPanel; }

    // --- state tests and the other screens read
    int getSelectItem() const { return m_iSelectItem; }
    void setSelectItem(int item) { m_iSelectItem = item; }
    int getChangeColor() const { return m_iChangeColor; }
    int getFallingCount() const { return m_iFallingCount; }
    int getGuideStep() const { return m_iGuideStep; }
    bool getBeforeFirstMove() const { return m_bBeforeFirstMove; }
    bool getIceMaySpread() const { return m_bIceMaySpread; }
    float getIceTimer() const { return m_fIceTimer; }
    // The level charges its lives with its first move.
    bool getChargeLife() const { return m_bBeforeFirstMove; }
    bool getMonsterAlive() const { return m_bMonsterAlive; }
    LevelPhase getPhase() const { return m_ePhase; }
    bool getSuccessShown() const { return m_ePhase == LevelPhase::Passed; }
    bool getFailPosted() const { return levelPhaseFailed(m_ePhase); }
    bool getSuccessStarted() const { return levelPhaseWon(m_ePhase); }
    bool getBoardPaused() const { return m_bBoardPaused; }
    platform::LayerColor* getPauseVeil() const { return m_pPauseVeil; }
    // The pause menu's opaque panel (its heading and Resume inside) and the band it stays in.
    platform::LayerColor* getPausePanel() const { return m_pPausePanel; }
    platform::Button* getResumeButton() const { return m_pResumeButton; }
    static float pauseMenuFloor();
    static float pauseMenuCeiling();
    float getHitTime() const { return m_fHitTime; }
    float getDropDelay() const { return m_fDropDelay; }

    platform::Sprite* getItemSlot(int i) const { return m_pItemSlot[i]; }
    platform::Button* getItemButton(int i) const { return m_pItemButton[i]; }
    platform::Label* getItemCount(int i) const { return m_pItemCount[i]; }
    platform::Sprite* getTargetIcon(int t) const { return m_pTargetIcon[t]; }
    platform::Sprite* getTargetDigit(int t, int j) const { return m_pTargetDigit[t][j]; }
    platform::Sprite* getTargetDone(int t) const { return m_pTargetDone[t]; }
    platform::Sprite* getStepDigit(int i) const { return m_pStepDigit[i]; }
    platform::Button* getPauseButton() const { return m_pPauseButton; }
    platform::Button* getEffectButton() const { return m_pEffectButton; }
    platform::Button* getMusicButton() const { return m_pMusicButton; }
    platform::Button* getBackButton() const { return m_pBackButton; }
    platform::Label* getMonsterLabel() const { return m_pMonsterLabel; }
    platform::BarIndicator* getMonsterBarLeft() const { return m_pMonsterBarLeft; }
    platform::BarIndicator* getMonsterBarRight() const { return m_pMonsterBarRight; }
    platform::Sprite* getMonsterBarBg() const { return m_pMonsterBarBg; }
    platform::Sprite* getMonster() const { return m_pMonster; }
    platform::Sprite* getMascot() const { return m_pMascot; }
    platform::Sprite* getIgnoreBadge() const { return m_pIgnoreBadge; }
    platform::Armature* getHitEffect() const { return m_pHitEffect; }
    platform::Sprite* getWaterMark(int row, int column) const { return m_pWaterMark[row * 9 + column]; }
    platform::Sprite* getStarMark(int i) const { return m_pStarMark[i]; }
    platform::BarIndicator* getScoreBar() const { return m_pScoreBar; }
    platform::Sprite* getScorePlate() const { return m_pScorePlate; }
    // The running score's digit `i` counted from the units (null past the last slot).
    platform::Sprite* getScoreDigit(int i) const { return i < kScoreDigits ? m_pScoreDigit[i] : nullptr; }
    int getShownScore() const { return m_iShownScore; }
    platform::Sprite* getScoreGlow() const { return m_pScoreGlow; }
    platform::Sprite* getBottomBar() const { return m_pBottomBar; }
    platform::LayerColor* getDimLayer() const { return m_pDimLayer; }
    platform::Button* getBgButton() const { return m_pBgButton; }
    platform::Sprite* getColorPanel() const { return m_pColorPanel; }
    platform::Button* getColorButton(int i) const { return m_pColorButton[i]; }
    platform::Sprite* getColorItem() const { return m_pColorItem; }
    platform::Button* getGuideButton() const { return m_pGuideButton; }
    platform::Sprite* getGuideLayer() const { return m_pGuideLayer; }
    platform::Node* getFrameContainer() const { return m_pFrameContainer; }
    LoadingSpri* getLoading() const { return m_pLoading; }
    const EItemList& getTongs() const { return m_vecTong; }
    // The pieces bucket `bucket` (its index in getTongs) converts; empty for any other index.
    const EItemList& getTongTargets(int bucket) const;

private:
    static int s_iStepConversions;      // props made from steps since the start: column, row, ...
    static float s_fMonsterShakeClock;  // EItemLayerMonster.cpp

    // The parts of the 0.1 s tick, each defined with its concern; update() runs them in order.
    void tickIce(float dt);      // EItemLayerEvents.cpp
    void tickItemCounts();       // EItemLayerItems.cpp
    void tickScoreBar();         // EItemLayerTargets.cpp
    void tickScoreNumber();      // EItemLayerTargets.cpp
    void tickMonster(float dt);  // EItemLayerMonster.cpp
    void tickItemWiggle();       // EItemLayerEvents.cpp
    void tickMascot();           // EItemLayerMonster.cpp
    void tickGuideHint();        // EItemLayerGuide.cpp
    void tickFalling();          // EItemLayerDrop.cpp

    // Private helpers, one block per source file (prefer file-local functions where a helper
    // needs no fields).
    // -- EItemLayerSetup.cpp
    // Where the steps-left counter stands in a window `height` points high (its tab's centre):
    // the tab is drawn there and the end bonus's tokens leave from it.
    static platform::Vec2 stepsCounterPosition(float height);
    void addEdgeFills(float height);
    void addShelfBelow();
    void addScoreBar(float height);
    // The running score: a plate left of the score bar, under the steps, with its digits.
    void addScoreNumber(float height);
    void addMonster(float height);
    void addMascot(float height);
    // Removes the steps-left digits there are and draws getStep() afresh (set-up and every
    // refresh of the counter).
    void layoutStepDigits();
    void addTargetCounters(float height);
    void addSettingsButtons();
    void addItemBar();
    void addBoardCells(float height);
    // -- EItemLayerEvents.cpp
    void addObservers();
    // The white flash over every board cell that holds a piece (both reshuffles).
    void flashBoard();
    // The level is won, or its last target was met by a move whose win the rules have not
    // announced yet (they do on their next frame): it is not to be left or paused.
    bool wonOrWinning() const;
    // The settings group shown or hidden; while it shows the board is paused.
    void showSettings(bool shown);
    // Freezes the board while the settings show: the rules' update, this layer's tick and the
    // actions, schedules and listeners of everything on it but the settings buttons; a veil
    // dims it. Unpausing resumes exactly what was paused.
    void pauseBoard(bool paused);
    // -- EItemLayerTouch.cpp
    void playItemEffect(EItemBase* first);
    // A prop's effect, hidden until `wait` seconds have passed (aniDelayStart).
    platform::Armature* addPropEffect(const std::string& name, const platform::Vec2& at, int z, float wait);
    // The water and colour targets a cleared piece counts for.
    void countClearedTarget(EItemBase* piece);
    // The piece's hit on the monster, `delay` seconds from now.
    void scheduleHit(EItemBase* piece, float delay);
    // The layer's shake (a blast, a bomb next to a line); one at a time.
    void shakeLayer();
    // -- EItemLayerBucket.cpp
    void startBucketCombination(EItemBase* bucket, EItemBase* other, float t0, float endSeconds);
    // The prop kind each bucket converts to (the rules' mode when it started), by bucket index.
    std::vector<int> m_vecTongModes;
    // -- EItemLayerDrop.cpp
    void showPraise(int newPieces);
    // Food that reached the bottom row leaves the board and counts for its target.
    void collectFallen(EItemBase* piece);
    // The step after the last landing: the end bonus goes on, or the board is checked.
    void fallsSettled();
    // The dead-board check of a quiet board: a reshuffle, or the level lost when none helps.
    void checkForMove();
    // -- EItemLayerTargets.cpp
    // Shows `score` on the running score's digits (right-aligned, the unused ones hidden).
    void showScoreNumber(int score);
    // -- EItemLayerMonster.cpp
    void mascotCheer();
    // -- EItemLayerEnd.cpp
    // The end check after a refill; `withExtraWait` lets collected fruit delay a failure by 1 s.
    void checkEnd(bool withExtraWait);
    // No tap left and no deal makes one: the level is lost at once; extra steps could not help.
    void outOfMoves();
    // The passed screen over this layer, and the lives of the level given back.
    void openPassedScreen();
    // The one way the level's phase changes: a move that cannot happen is reported and refused.
    bool enterPhase(LevelPhase next);
    // -- EItemLayerItems.cpp
    // The colour change after the flyer's flight (the paint) and after the paint (the recolour).
    void paintChangItem(platform::Sprite* flyer, EItemBase* piece);
    void recolourChangItem(platform::Sprite* flyer, EItemBase* piece);
    // -- EItemLayerGuide.cpp
    void buildMarkerGuide(platform::Sprite* bubble);
    void buildItemGuide(platform::Sprite* bubble);
    // The level-9 guide is on screen and still waits for an item to be selected.
    bool itemGuideShowing() const;
    void advanceItemGuide();
    void turnMarkerPage();
    void endGuide();
    // Pictures of the guide shown, children of m_pGuideLayer (null without a guide).
    platform::Sprite* m_pGuideText = nullptr;
    platform::Sprite* m_pGuideMascot = nullptr;
    platform::Sprite* m_pGuideMarker = nullptr;
    platform::Armature* m_pGuideHand = nullptr;

    // Bucket lists: m_vecTongTargets[k] is the copy of the targets of bucket k of this level.
    std::vector<EItemList> m_vecTongTargets;
    int m_iSelectItem = -1;
    platform::Sprite* m_pItemSlot[kItemCount] = {};
    int m_iShownItemCount[kItemCount] = {-1, -1, -1, -1, -1};  // what the slots' labels show
    platform::Button* m_pItemButton[kItemCount] = {};
    platform::Sprite* m_pTargetIcon[kMaxTargets] = {};
    platform::Sprite* m_pTargetDigit[kMaxTargets][kDigitSlots] = {};
    platform::Sprite* m_pTargetDone[kMaxTargets] = {};
    platform::Button* m_pPauseButton = nullptr;
    platform::Button* m_pEffectButton = nullptr;
    platform::Button* m_pMusicButton = nullptr;
    platform::Button* m_pBackButton = nullptr;
    // The board paused by the settings, its veil, and the nodes the pause holds.
    bool m_bBoardPaused = false;
    SettingsPanel* m_pSettingsPanel = nullptr;  // a child, shown with the pause menu
    platform::Node* m_pKeyCursor = nullptr;     // a child; hidden until a cursor key is pressed
    int m_iCursorColumn = 4;
    int m_iCursorRow = 4;
    platform::LayerColor* m_pPauseVeil = nullptr;
    platform::LayerColor* m_pPausePanel = nullptr;
    platform::Button* m_pResumeButton = nullptr;
    std::vector<platform::RefPtr<platform::Node>> m_vecPausedNodes;
    platform::Sprite* m_pStepDigit[kDigitSlots] = {};
    // What the step digits show and where: the rules post the step notice every frame.
    int m_iShownSteps = -1;
    float m_fShownStepsHeight = 0;
    platform::Label* m_pMonsterLabel = nullptr;
    platform::BarIndicator* m_pMonsterBarLeft = nullptr;
    platform::BarIndicator* m_pMonsterBarRight = nullptr;
    platform::Sprite* m_pMonster = nullptr;
    platform::Sprite* m_pWaterMark[81] = {};
    platform::Sprite* m_pStarMark[3] = {};
    platform::BarIndicator* m_pScoreBar = nullptr;
    // The running score by the bar: its plate, its digits (units first) and what they show,
    // which counts up to the run score a quarter of the way each tick.
    platform::Sprite* m_pScorePlate = nullptr;
    platform::Sprite* m_pScoreDigit[kScoreDigits] = {};
    int m_iShownScore = 0;
    LoadingSpri* m_pLoading = nullptr;
    platform::Sprite* m_pBottomBar = nullptr;
    platform::Sprite* m_pScoreGlow = nullptr;
    bool m_bBeforeFirstMove = false;
    platform::LayerColor* m_pDimLayer = nullptr;
    platform::Button* m_pBgButton = nullptr;
    platform::Sprite* m_pColorPanel = nullptr;
    platform::Button* m_pColorButton[6] = {};
    platform::Sprite* m_pColorItem = nullptr;
    platform::Label* m_pItemCount[kItemCount] = {};
    platform::Label* m_pNoneLeftNote = nullptr;  // a child while it shows
    float m_fDropDelay = 0.01f;
    platform::Button* m_pGuideButton = nullptr;
    int m_iGuideStep = 0;
    platform::Sprite* m_pGuideLayer = nullptr;
    int64_t m_iLastTouchTime = 0;
    platform::Armature* m_pHitEffect = nullptr;
    platform::Sprite* m_pMascot = nullptr;
    int m_iChangeColor = -1;
    int m_iFallingCount = 0;
    int m_iDropsDue = 0;  // drops scheduled and not yet run: the board is not settled
    // The pieces whose fall runs, each once: m_iFallingCount follows them, also when one
    // leaves the board (cleared, removed) before it lands.
    EItemList m_vecFalling;
    float m_fIceTimer = 0;
    bool m_bIceMaySpread = true;
    platform::Sprite* m_pIgnoreBadge = nullptr;
    float m_fHitTime = 0;
    bool m_bMonsterHit = false;
    LevelPhase m_ePhase = LevelPhase::Playing;
    EItemList m_vecTong;
    platform::RefPtr<EItemLogic> m_pItemLogic;
    bool m_bMonsterAlive = true;
    platform::Sprite* m_pMonsterBarBg = nullptr;
    int64_t m_iLastWiggleTime = 0;
    // One wiggle, made once and run again on whichever slot's turn it is (it never overlaps
    // itself: it lasts under a second, every ten), so a screen left alone allocates nothing.
    platform::RefPtr<platform::Action> m_pWiggle;
    int64_t m_iLastMascotTime = 0;
    // The empty picture that holds the board's frame pieces (made by init, filled from the level's
    // cells once the rules have dealt them).
    platform::Node* m_pFrameContainer = nullptr;
};
