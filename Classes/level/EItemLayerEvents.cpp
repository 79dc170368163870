#include <algorithm>
#include <cstdlib>

#include "base/Motion.h"
#include "base/Notices.h"
#include "base/SceneFlow.h"
#include "board/BoardGeometry.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/SettingsPanel.h"
#include "level/EItemLayer.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace {

using Handler = void (EItemLayer::*)(platform::Ref*);

// One row of the table below. The handlers all take a platform::Ref*, even where they ignore it,
// so a single loop can subscribe them.
struct Observer {
    const char* name;
    Handler handler;
};

// Every notification the level screen hears while it is on stage.
const Observer kObservers[] = {
    {notice::kTouch, &EItemLayer::touch},
    {notice::kProp, &EItemLayer::createProp},
    {notice::kBoardRefresh, &EItemLayer::gameRefresh},
    {notice::kStepRefresh, &EItemLayer::refreshStep},
    {notice::kChangeMonster, &EItemLayer::changeMonster},
    {notice::kShowScore, &EItemLayer::showScore},
    {notice::kChangeIce, &EItemLayer::changIceMark},
    {notice::kRefreshLevelPoint, &EItemLayer::refreshLevelPoint},
    {notice::kSuccess, &EItemLayer::Success},
    {notice::kFail, &EItemLayer::Fail},
    {notice::kEndSuccess, &EItemLayer::end},
    {notice::kAddRunStep, &EItemLayer::AddStep},
    {notice::kEndDrop, &EItemLayer::endDrop},
    {notice::kUseSuccessStep, &EItemLayer::useEndStep},
    {notice::kUseChangeItem, &EItemLayer::useChangItem},
    {notice::kChangeMascot, &EItemLayer::changeTumBi},
    {notice::kAddChild, &EItemLayer::addNeedChild},
    {notice::kFocusLost, &EItemLayer::pauseForKeyboard},
};

// Longer than kSortDelay because both start together in gameRestart(): the ice timer runs out
// about 0.3 s after the sort has lifted the pause. Below 1.5 s it would expire during the pause,
// when boardSettled() is false and the check for a move is skipped.
constexpr float kIceAfterRestart = 1.8f;
// Falls inside the flash's fade-out, which starts at 1.2 s: 0.3 s later the white has only gone
// from 230 to about 184, so it still covers much of the change.
constexpr float kSortDelay = 1.5f;
// Compared in whole seconds with <=, so a wiggle is due once the difference reaches 10.
constexpr int kWiggleSeconds = 9;

void setButtonPictures(platform::Button* button, const char* normal, const char* pressed,
                       const char* disabled) {
    if (button) button->loadTextures(normal, pressed, disabled, platform::TextureResType::PLIST);
}

}  // namespace

// The observers go in before the opening animation and the rules' updates start, so a notice
// posted by either already finds its handler.
void EItemLayer::onEnter() {
    UILayer::onEnter();
    addObservers();
    openingAnimation();
    m_pItemLogic->schedulerUpdate();
}

// The rules stop before the observers go. Each observer holds a bare pointer to this layer, so one
// left behind could call into a layer already destroyed.
void EItemLayer::onExit() {
    m_pItemLogic->unSchedulerUpdate();
    platform::NotificationCenter& centre = platform::NotificationCenter::getInstance();
    for (const Observer& observer : kObservers) centre.removeObserver(this, observer.name);
    UILayer::onExit();
}

void EItemLayer::addObservers() {
    platform::NotificationCenter& centre = platform::NotificationCenter::getInstance();
    for (const Observer& observer : kObservers) {
        Handler handler = observer.handler;
        centre.addObserver(this, observer.name,
                           [this, handler](platform::Ref* object) { (this->*handler)(object); });
    }
}

void EItemLayer::update(float dt) {
    tickIce(dt);
    tickItemCounts();
    tickScoreBar();
    tickScoreNumber();
    tickMonster(dt);
    tickItemWiggle();
    tickMascot();
    tickGuideHint();
    tickFalling();
    refreshCursor();
}

// Ice may spread once per move, shortly after its last landing, and only after a move that
// broke no ice and used no item.
void EItemLayer::tickIce(float dt) {
    // Below zero means no wait is running. Each landing sets the timer to 0.4 s again, so with
    // pieces landing 0.1 s apart it runs out 0.4 s after the last one.
    if (m_fIceTimer < 0) return;
    m_fIceTimer -= dt;
    if (m_fIceTimer < 0 && m_bIceMaySpread && !m_bBeforeFirstMove) {
        platform::NotificationCenter::getInstance().postNotification(notice::kRandIce);
        // Ice can take the last move with no fall to follow: check the board as a landing does.
        if (boardSettled()) checkForMove();
    }
}

void EItemLayer::tickItemWiggle() {
    const int64_t now = platform::Clock::seconds();
    if (now - m_iLastWiggleTime <= kWiggleSeconds) return;
    m_iLastWiggleTime = now;
    platform::Sprite* slot = m_pItemSlot[lrand48() % kItemCount];
    if (!slot) return;
    if (!m_pWiggle) {
        m_pWiggle = platform::Sequence::create(
            platform::RotateTo::create(0.3f, 20), platform::RotateTo::create(0.4f, -15),
            platform::RotateTo::create(0.15f, 0),
            platform::CallFuncN::create([this](platform::Node* node) { NullReturn(node); }));
    }
    if (!m_pWiggle->getTarget()) slot->runAction(m_pWiggle.get());
}

void EItemLayer::gameRestart() {
    // Never below zero (the profile sees to it): a reshuffle reached without an item left must
    // not leave a debt.
    if (m_iSelectItem >= 0 && m_iSelectItem < kItemCount) EManual::getInstance()->useItem(m_iSelectItem);
    m_fIceTimer = kIceAfterRestart;
    m_iSelectItem = -1;
    runAction(platform::Sequence::create(platform::DelayTime::create(kSortDelay),
                                         platform::CallFunc::create([this] { dealySort(); })));
    m_pItemLogic->setPause(true);
    m_pItemLogic->endFlash();
    flashBoard();
}

void EItemLayer::gameRefresh(platform::Ref*) { flashBoard(); }

// Sorts before lifting the pause, so a check for a move can only see the new arrangement.
void EItemLayer::dealySort() {
    m_pItemLogic->gameSort();
    m_pItemLogic->setPause(false);
}

void EItemLayer::flashBoard() {
    EGameData* data = EGameData::getInstance();
    const float height = screen::windowHeight();
    for (int row = 0; row < board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            if (data->m_iSetting[row][column] <= 0) continue;
            platform::Sprite* flash = platform::Sprite::createWithSpriteFrameName("whiteBG.png");
            flash->setPosition(board::cellCentre(column, row, height));
            flash->setScale(1.05f);
            flash->setOpacity(0);
            addChild(flash, 100000);
            // Reduced motion: a short, faint flash instead of a slow white-out.
            const float length = motion::reduced() ? motion::kReducedFlash : 1.0f;
            const auto peak = static_cast<uint8_t>(motion::reduced() ? 90 : 230);
            flash->runAction(platform::Sequence::create(platform::FadeTo::create(1.2f * length, peak),
                                                        platform::FadeTo::create(1.5f * length, 0),
                                                        platform::RemoveSelf::create()));
        }
    }
}

// Acts on any touch type, so the press already closes the selection. The catcher is both disabled
// and sent to the back; endGuide() reads its touch state to learn whether a selection is still
// open.
void EItemLayer::bgClick(platform::Ref*, TouchType) {
    m_pBgButton->setTouchEnabled(false);
    m_pBgButton->setLocalZOrder(-1000);
    m_pDimLayer->setVisible(false);
    for (platform::Button* button : m_pItemButton) {
        if (button) button->setScale(1.0f);
    }
    if (m_pColorPanel) m_pColorPanel->setVisible(false);
}

bool EItemLayer::wonOrWinning() const {
    if (levelPhaseWon(m_ePhase)) return true;
    for (const auto& target : EGameData::getInstance()->m_mapTarget)
        if (target.second > 0) return false;
    return true;
}

void EItemLayer::showSettings(bool shown) {
    if (m_pSettingsPanel) {
        m_pSettingsPanel->setVisible(shown);
        if (shown) m_pSettingsPanel->refresh();
    }
    if (m_pPausePanel) m_pPausePanel->setVisible(shown);
    for (platform::Button* button : {m_pEffectButton, m_pMusicButton, m_pBackButton, m_pResumeButton}) {
        if (!button) continue;
        button->setVisible(shown);
        button->setTouchEnabled(shown);
    }
    pauseBoard(shown);
}

namespace {

// Every node below `root` but those in `kept` (and what they hold), parents before children.
void collectBelow(platform::Node* root, const std::vector<platform::Node*>& kept,
                  std::vector<platform::RefPtr<platform::Node>>& into) {
    for (platform::Node* child : root->getChildren()) {
        if (std::find(kept.begin(), kept.end(), child) != kept.end()) continue;
        into.emplace_back(child);
        collectBelow(child, kept, into);
    }
}

}  // namespace

void EItemLayer::pauseBoard(bool paused) {
    if (paused == m_bBoardPaused) return;
    m_bBoardPaused = paused;
    if (m_pPauseVeil) m_pPauseVeil->setVisible(paused);
    platform::Scheduler& scheduler = platform::Director::getInstance().getScheduler();
    if (paused) {
        scheduler.pauseTarget(m_pItemLogic.get());
        pauseActionsAndSchedules();
        m_vecPausedNodes.clear();
        collectBelow(this,
                     {m_pPauseButton, m_pEffectButton, m_pMusicButton, m_pBackButton, m_pPauseVeil,
                      m_pSettingsPanel, m_pPausePanel},
                     m_vecPausedNodes);
        for (const auto& node : m_vecPausedNodes) node->pauseActionsAndSchedules();
        return;
    }
    scheduler.resumeTarget(m_pItemLogic.get());
    if (isRunning()) resumeActionsAndSchedules();
    // A node taken off the board meanwhile stays as leaving the scene left it.
    for (const auto& node : m_vecPausedNodes)
        if (node->isRunning()) node->resumeActionsAndSchedules();
    m_vecPausedNodes.clear();
}

void EItemLayer::closeClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    // A won level is only left through its passed screen, which stores the win. It is won
    // from the tap that meets the last target: the rules announce it on their next frame,
    // which the settings' pause would hold back while the player leaves.
    showSettings(!wonOrWinning() && m_pEffectButton && !m_pEffectButton->isVisible());
}

void EItemLayer::soundClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    // The pictures follow the state toggleEffect() returns, not a flag kept here, so button and
    // setting can't drift apart.
    if (ESound::getInstance()->toggleEffect()) {
        setButtonPictures(m_pEffectButton, "ui_game_setting_2.png", "ui_game_setting_2_1.png",
                          "ui_game_setting_2_1.png");
    } else {
        setButtonPictures(m_pEffectButton, "ui_game_setting_false_2_1.png", "ui_game_setting_false_2.png",
                          "ui_game_setting_false_2.png");
    }
}

void EItemLayer::musicClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    if (ESound::getInstance()->toggleMusic()) {
        setButtonPictures(m_pMusicButton, "ui_game_setting_1.png", "ui_game_setting_1_1.png",
                          "ui_game_setting_1_1.png");
    } else {
        setButtonPictures(m_pMusicButton, "ui_game_setting_.png", "ui_game_setting___.png",
                          "ui_game_setting___.png");
    }
}

void EItemLayer::backClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED || wonOrWinning()) return;
    ESound::playClick();
    if (PopupLayer* confirm = PopupLayer::create(true)) {
        // The popup is this layer's child, so the layer outlives the callback.
        confirm->setCallbackFunc(this, [this](platform::Node* node) { returnChoice(node); });
        addChild(confirm);
    }
    if (lrand48() % 2 == 1) Advertisement::sharedAdvertisement()->OpenFullScreen(kAdLeaveLevel);
}

void EItemLayer::returnChoice(platform::Node*) {
    // Confirmed over a move that won: the end bonus and the passed screen go on instead.
    if (wonOrWinning()) return;
    flow::openLevelMap(true);
}

// dynamic_cast gives null for a null object as well as for one of another type, so both are
// reported and dropped here.
void EItemLayer::addNeedChild(platform::Ref* object) {
    auto* node = dynamic_cast<platform::Node*>(object);
    if (!node) {
        PLATFORM_REPORT("EItemLayer::addNeedChild object is not a node");
        return;
    }
    addChild(node);
}

// The ice timer still runs out after this, but tickIce() then posts no spread. Nothing here sets
// the flag again.
void EItemLayer::changIceMark(platform::Ref*) { m_bIceMaySpread = false; }
