// The level screen's events: what it hears while on stage, the 0.1 s tick (ice, the item
// wiggle), the reshuffle with its pause and flash, the settings group and leaving the level.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "base/UIScene.h"
#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"

namespace {

using platform::Sprite;
using platform::Vec2;
using testing_support::BoardLayout;
using testing_support::childrenOf;
using testing_support::spritesNamed;

// Without a guide no veil stands between a tap and the board, so the tests can play as soon as the
// opening is over.
constexpr int kNoGuideLevel = 3;
// A target far from done: a level without one is won on its first frame.
const testing_support::LevelKeys kPlaying = {{"DelElement", "99"}};

// The notices checked on both sides of a scene change: each must have the screen as observer while
// it is shown and none may keep it afterwards. A notice that is not listed here is not checked, so
// a new observer in the screen needs its name added.
const char* const kObserved[] = {
    notice::kTouch,         notice::kProp,           notice::kBoardRefresh,  notice::kStepRefresh,
    notice::kChangeMonster, notice::kShowScore,      notice::kChangeIce,     notice::kRefreshLevelPoint,
    notice::kSuccess,       notice::kFail,           notice::kEndSuccess,    notice::kAddRunStep,
    notice::kEndDrop,       notice::kUseSuccessStep, notice::kUseChangeItem, notice::kChangeMascot,
    notice::kAddChild,
};
// Takes the button's first child as its normal-state picture. The button must have at least one
// child, since front() on an empty list is undefined; a first child that is no Sprite gives an
// empty name.
std::string normalPicture(platform::Button* button) {
    auto* normal = dynamic_cast<Sprite*>(button->getChildren().front());
    return normal ? normal->getPictureName() : "";
}

// A host that has every bridge method and counts the full-screen advertisements asked of it.
class AdvertisementHost final : public platform::HostBridge {
public:
    // The counter belongs to the fixture and is only borrowed, so the fixture has to outlive this
    // host or take it down first, as TearDown does.
    explicit AdvertisementHost(int* leaveLevelAds) : m_leaveLevelAds(leaveLevelAds) {}
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override { return true; }
    bool callStaticVoid(const std::string&, const std::string&) override { return true; }
    bool callStaticVoidInt(const std::string&, const std::string& method, int value) override {
        // Both the method name and the value must match. Another kind of advertisement still gets
        // true as its answer but leaves the count alone.
        if (method == "Advertisement" && value == kAdLeaveLevel) ++*m_leaveLevelAds;
        return true;
    }
    platform::HostObject callStaticObject(const std::string&, const std::string&,
                                          const std::string&) override {
        return nullptr;
    }
    bool callVoidMethod(platform::HostObject, const std::string&) override { return true; }
    void releaseObject(platform::HostObject) override {}

private:
    int* m_leaveLevelAds;
};

// The kinds of the whole board, row by row.
std::vector<int> boardKinds(EItemLogic& rules) {
    std::vector<int> kinds;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            EItemBase* item = rules.getItem(column, row);
            // An empty cell is recorded as -1, so two equal lists mean the same kinds in the same
            // cells, holes included.
            kinds.push_back(item ? item->getKind() : -1);
        }
    }
    return kinds;
}

// Notes what the screen itself does not keep: how many advertisements were asked for, when ice
// notices came and when the last piece landed. The observer and the host are registered with
// global objects, so both have to be undone after each test.
class EItemLayerEventsTest : public testing_support::LevelSceneTest {
protected:
    void TearDown() override {
        // The ice observer captures this fixture. If it stayed registered, a notice posted in a
        // later test would call into a destroyed object.
        platform::NotificationCenter::getInstance().removeAllObservers(this);
        // The installed host points at m_leaveLevelAds, so it goes while the fixture still exists.
        // The flag keeps tests that never set a host from touching the global one.
        if (m_hostInstalled) platform::Host::set(nullptr);
        LevelSceneTest::TearDown();
    }

    // Counts "Notice_EItemStar_Rand_Ice" and remembers when it came.
    void watchIce() {
        platform::NotificationCenter::getInstance().addObserver(
            this, notice::kRandIce, [this](platform::Ref*) { m_iceTimes.push_back(secondsSinceOpen()); });
    }

    void installHost() {
        // Host takes ownership through the unique_ptr; the fixture keeps only the flag that tells
        // TearDown to clear it.
        platform::Host::set(std::make_unique<AdvertisementHost>(&m_leaveLevelAds));
        m_hostInstalled = true;
    }

    // Steps frame by frame for `seconds`, noting the game time whenever the last falling piece
    // has landed.
    void stepWatchingLandings(double seconds) {
        double until = secondsSinceOpen() + seconds;
        // Read before the first step, so pieces already in the air at the call count as falling
        // and their landing is noticed too.
        int falling = layer().getFallingCount();
        while (secondsSinceOpen() < until) {
            stepFrames(1);
            int now = layer().getFallingCount();
            // Only the change from some falling pieces to none is a landing. Counts of 3, 1, 0, 0
            // over four frames set the time at the third frame. A later fall within the same call
            // overwrites it, so the last landing is what remains, exact to one frame.
            if (falling > 0 && now == 0) m_lastLanding = secondsSinceOpen();
            falling = now;
        }
    }

    int m_leaveLevelAds = 0;
    std::vector<double> m_iceTimes;
    // Stays -1 until a landing has been seen, which lets a test tell "nothing fell" from a real
    // time.
    double m_lastLanding = -1;
    bool m_hostInstalled = false;
};

// --- on stage and off

TEST_F(EItemLayerEventsTest, TheScreenHearsItsNotificationsOnlyWhileOnStage) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    platform::NotificationCenter& centre = platform::NotificationCenter::getInstance();
    for (const char* name : kObserved) EXPECT_TRUE(centre.hasObserver(&screen, name)) << name;
    skipOpening();
    // The idle time grows only through the rules' update, so comparing two readings shows whether
    // that update runs. The same measure is used again after the screen has left the stage.
    int idle = logic().getIdleTime();
    stepSeconds(0.5f);
    EXPECT_GT(logic().getIdleTime(), idle) << "the rules' update runs while the screen is shown";

    platform::Director::getInstance().replaceScene(UIScene::create());
    // One frame lets the Director carry out the scene change. The screen is still read after it,
    // so it must stay alive although it is no longer shown.
    stepFrames(1);
    ASSERT_FALSE(screen.isRunning());
    for (const char* name : kObserved) EXPECT_FALSE(centre.hasObserver(&screen, name)) << name;

    // Posted now, they reach nothing: no flash, the ice flag stays, the rules stand still.
    size_t children = screen.getChildrenCount();
    centre.postNotification(notice::kBoardRefresh);
    centre.postNotification(notice::kChangeIce);
    // On stage the board notice adds a flash sprite for each piece, 81 on a full board, so an
    // unchanged number of children shows that it was not heard.
    EXPECT_EQ(screen.getChildrenCount(), children);
    EXPECT_TRUE(screen.getIceMaySpread());
    idle = logic().getIdleTime();
    stepSeconds(0.5f);
    EXPECT_EQ(logic().getIdleTime(), idle);
}

TEST_F(EItemLayerEventsTest, PiecesTheRulesAddAreAddedToTheScreen) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    // The RefPtr keeps the sprite alive through the call whether or not the screen takes it as a
    // child.
    platform::RefPtr<Sprite> piece = Sprite::create();
    platform::NotificationCenter::getInstance().postNotification(notice::kAddChild, piece.get());
    EXPECT_EQ(piece->getParent(), &screen);
}

// --- the settings group

TEST_F(EItemLayerEventsTest, ThePauseButtonOpensAndClosesTheSettingsGroup) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    platform::Button* group[] = {screen.getEffectButton(), screen.getMusicButton(), screen.getBackButton()};
    audio().clear();
    tapNode(screen.getPauseButton());
    for (platform::Button* button : group) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isTouchEnabled());
    }
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
    tapNode(screen.getPauseButton());
    for (platform::Button* button : group) {
        EXPECT_FALSE(button->isVisible());
        EXPECT_FALSE(button->isTouchEnabled());
    }
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 2);

    // The menu's panel shows with the group, and its Resume closes it as the gear does.
    tapNode(screen.getPauseButton());
    EXPECT_TRUE(screen.getPausePanel()->isVisible());
    ASSERT_TRUE(screen.getResumeButton()->isTouchEnabled());
    tapNode(screen.getResumeButton());
    EXPECT_FALSE(screen.getPausePanel()->isVisible());
    EXPECT_FALSE(screen.getResumeButton()->isTouchEnabled());
    for (platform::Button* button : group) EXPECT_FALSE(button->isVisible());
}

TEST_F(EItemLayerEventsTest, TheSettingsPauseTheBoardUntilATapClosesThem) {
    EItemLayer& screen = openLevel(BoardLayout().set(4, 4, 1).set(4, 5, 1).rows(), kPlaying, kNoGuideLevel);
    skipOpening();
    tapCell(4, 5);
    stepSeconds(0.3f);  // the pair has gone and its refill is falling
    ASSERT_GT(screen.getFallingCount(), 0);
    tapNode(screen.getPauseButton());
    ASSERT_TRUE(screen.getBoardPaused());
    EXPECT_TRUE(screen.getPauseVeil()->isVisible());

    // Nothing on the board moves and no tick runs; the switches work.
    std::vector<std::pair<EItemBase*, Vec2>> pieces;
    for (EItemBase* piece : childrenOf<EItemBase>(&screen)) pieces.emplace_back(piece, piece->getPosition());
    const float iceTimer = screen.getIceTimer();
    const int falling = screen.getFallingCount();
    const bool effects = ESound::getInstance()->getEffect();
    stepSeconds(5);
    for (const auto& [piece, at] : pieces) EXPECT_EQ(piece->getPosition(), at);
    EXPECT_FLOAT_EQ(screen.getIceTimer(), iceTimer);
    EXPECT_EQ(screen.getFallingCount(), falling);
    tapNode(screen.getEffectButton());
    EXPECT_NE(ESound::getInstance()->getEffect(), effects);
    EXPECT_TRUE(screen.getBoardPaused());

    // A tap anywhere else (here on an item) only closes the settings; the refill then lands.
    tapNode(screen.getItemButton(0));
    EXPECT_FALSE(screen.getBoardPaused());
    EXPECT_FALSE(screen.getPauseVeil()->isVisible());
    EXPECT_FALSE(screen.getBackButton()->isVisible());
    EXPECT_EQ(screen.getSelectItem(), -1);
    EXPECT_EQ(screen.getFallingCount(), falling) << "the closing tap is no move";
    stepSeconds(2);
    EXPECT_EQ(screen.getFallingCount(), 0);
    for (EItemBase* piece : childrenOf<EItemBase>(&screen))
        EXPECT_EQ(piece->getPosition(), piece->getEItemBaseLogic()->getTargetPosition());
}

TEST_F(EItemLayerEventsTest, TheSoundButtonsSwitchTheirSettingAndShowTheNewState) {
    const struct {
        const char* what;
        platform::Button* (EItemLayer::*button)() const;
        bool (ESound::*setting)() const;
        const char* off;
        const char* on;
    } cases[] = {
        {"effects", &EItemLayer::getEffectButton, &ESound::getEffect, "ui_game_setting_false_2_1.png",
         "ui_game_setting_2.png"},
        {"music", &EItemLayer::getMusicButton, &ESound::getBackGroundMusic, "ui_game_setting_.png",
         "ui_game_setting_1.png"},
    };
    for (const auto& c : cases) {
        // ESound is a singleton that outlives each round, so both settings are put to on before
        // the level opens. The first picture check depends on that start state.
        ESound::getInstance()->setEffect(true);
        ESound::getInstance()->setBackGroundMusic(true);
        EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
        skipOpening();
        tapNode(screen.getPauseButton());
        platform::Button* button = (screen.*c.button)();
        ASSERT_EQ(normalPicture(button), c.on) << c.what;
        tapNode(button);
        EXPECT_FALSE((ESound::getInstance()->*c.setting)()) << c.what;
        EXPECT_EQ(normalPicture(button), c.off) << c.what;
        // The second tap goes back to on, which shows that the button toggles its setting and does
        // not merely switch it off.
        tapNode(button);
        EXPECT_TRUE((ESound::getInstance()->*c.setting)()) << c.what;
        EXPECT_EQ(normalPicture(button), c.on) << c.what;
        EXPECT_TRUE(button->isVisible()) << "the group stays open: " << c.what;
    }
}

TEST_F(EItemLayerEventsTest, AClosedSettingsGroupTakesNoTaps) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    // The present value is compared with itself later, not with a fixed one, because the singleton
    // may carry a setting over from an earlier test.
    bool effects = ESound::getInstance()->getEffect();
    tapNode(screen.getEffectButton());
    EXPECT_EQ(ESound::getInstance()->getEffect(), effects);
    EXPECT_TRUE(childrenOf<PopupLayer>(&screen).empty());
    tapNode(screen.getBackButton());
    EXPECT_TRUE(childrenOf<PopupLayer>(&screen).empty());
}

// --- leaving the level

TEST_F(EItemLayerEventsTest, TheBackButtonAsksToConfirmAndRequestsAnAdvertisementOnAboutHalfThePresses) {
    installHost();
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    tapNode(screen.getPauseButton());
    // A fixed seed for the drand48 family makes the run of draws the same each time, so the count
    // below does not vary between runs.
    srand48(11);
    const int presses = 60;
    for (int i = 0; i < presses; ++i) {
        tapNode(screen.getBackButton());
        std::vector<PopupLayer*> popups = childrenOf<PopupLayer>(&screen);
        ASSERT_EQ(popups.size(), 1u) << "press " << i;
        // Without this the next press would find the old popup still among the children, and the
        // check for exactly one would fail.
        popups[0]->removeFromParent();  // as "no" would
    }
    // With 60 presses the bounds are 15 and 45, both excluded, so 16 to 44 requests pass. That is
    // wide enough for an even chance, yet rules out an advertisement on no press or on each one.
    EXPECT_GT(m_leaveLevelAds, presses / 4);
    EXPECT_LT(m_leaveLevelAds, presses * 3 / 4);
}

TEST_F(EItemLayerEventsTest, ConfirmingTheLeaveReplacesTheLevelScene) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    tapNode(screen.getPauseButton());
    tapNode(screen.getBackButton());
    std::vector<PopupLayer*> popups = childrenOf<PopupLayer>(&screen);
    ASSERT_EQ(popups.size(), 1u);
    ASSERT_NE(popups[0]->getPanel(), nullptr);
    stepSeconds(0.6f);                                 // the panel has popped up
    tapNode(popups[0]->getPanel()->getChildByTag(1));  // "yes"
    stepFrames(1);
    platform::Scene* running = platform::Director::getInstance().getRunningScene();
    // Needed beside the next check: a null running scene also differs from the level's scene and
    // would pass there.
    EXPECT_NE(running, nullptr);
    EXPECT_NE(running, scene()) << "the level map replaces the level";
    EXPECT_FALSE(screen.isRunning());
}

// --- ice

TEST_F(EItemLayerEventsTest, IceSpreadsShortlyAfterAPlainMoveHasLandedAndAfterNoOtherMove) {
    // A group of two at (1, 7)-(2, 7); ice far away at (7, 1), which may grow.
    const struct {
        const char* what;
        bool iceBesideTheGroup;
        int item;  // selected before the tap, -1 for none
        bool spreads;
    } cases[] = {
        {"a plain move", false, -1, true},
        {"a move that broke ice", true, -1, false},
        {"a move with a player item", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardLayout layout;
        layout.set(1, 7, 1).set(2, 7, 1).set(7, 1, 8);
        // The arguments are column, row and kind. Ice at (3, 7) touches the group's right piece at
        // (2, 7), so playing the group breaks it; the ice at (7, 1) is out of reach in all three
        // cases.
        if (c.iceBesideTheGroup) layout.set(3, 7, 8);
        // Two are owned so that one use leaves 1, which is how the check further down knows the
        // item was spent.
        EManual::getInstance()->m_iItem[0] = 2;
        EItemLayer& screen = openLevel(layout.rows(), kPlaying, kNoGuideLevel);
        m_iceTimes.clear();
        // A time left over from the round before would satisfy the landing check even if nothing
        // fell in this one.
        m_lastLanding = -1;
        // The fixture is the observer in each round, so the earlier registration is removed before
        // watchIce adds the next. Otherwise one notice could be recorded twice.
        platform::NotificationCenter::getInstance().removeAllObservers(this);
        watchIce();
        skipOpening();
        if (c.item >= 0) {
            tapNode(screen.getItemButton(c.item));
            ASSERT_EQ(screen.getSelectItem(), c.item);
        }
        tapCell(1, 7);
        // The three seconds have to cover the fall, the refill and the wait for the ice after the
        // last landing. Ended sooner, the cases without ice would pass for lack of time.
        stepWatchingLandings(3);
        ASSERT_GT(m_lastLanding, 0) << "the move refilled the board";
        if (c.item >= 0) {
            EXPECT_EQ(EManual::getInstance()->m_iItem[c.item], 1) << "the item was used";
        }
        if (!c.spreads) {
            EXPECT_TRUE(m_iceTimes.empty());
            continue;
        }
        ASSERT_EQ(m_iceTimes.size(), 1u);
        // A range and not one value, because the ice timer moves in 0.1 s ticks while the landing
        // is known to the frame. A landing at 7.00 s allows the notice from 7.30 s to 7.55 s.
        EXPECT_GE(m_iceTimes[0] - m_lastLanding, 0.3);
        EXPECT_LE(m_iceTimes[0] - m_lastLanding, 0.55);
        // The rules grew the ice by a cell, and the new piece joined the screen.
        int grown = 0;
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                EItemBase* item = logic().getItem(column, row);
                // Passes over holes, other kinds and the ice laid at (7, 1), so what is left is
                // new ice.
                if (!item || item->getKind() != 8 || (column == 7 && row == 1)) continue;
                ++grown;
                EXPECT_EQ(item->getParent(), &screen);
            }
        }
        EXPECT_EQ(grown, 1);
    }
}

TEST_F(EItemLayerEventsTest, NoIceSpreadsBeforeTheFirstTap) {
    BoardLayout layout;
    layout.set(7, 1, 8);
    openLevel(layout.rows(), kPlaying, kNoGuideLevel);
    watchIce();
    // Long enough for the countdown to pass 0. While it was still running, an empty list of
    // notices would prove nothing.
    stepSeconds(8);
    EXPECT_LT(layer().getIceTimer(), 0) << "the set-up countdown has run out";
    EXPECT_TRUE(m_iceTimes.empty());
}

// --- the reshuffle item

TEST_F(EItemLayerEventsTest, TheReshuffleItemPausesFlashesAndReshufflesOneAndAHalfSecondsLater) {
    EManual::getInstance()->m_iItem[4] = 2;
    // Holes at the corners: the flash covers cells that hold a piece, nothing else.
    BoardLayout layout;
    layout.set(0, 0, 0).set(8, 8, 0).set(3, 3, 1).set(5, 5, 1).set(2, 6, 2);
    EItemLayer& screen = openLevel(layout.rows(), kPlaying, kNoGuideLevel);
    skipOpening();
    std::vector<int> before = boardKinds(logic());

    tapNode(screen.getItemButton(4));
    EXPECT_EQ(EManual::getInstance()->m_iItem[4], 1);
    EXPECT_TRUE(logic().getPause());
    // The sort comes 1.5 s after the tap, so a timer of 1.8 s holds the ice back until 0.3 s after
    // the board has been dealt again.
    EXPECT_FLOAT_EQ(screen.getIceTimer(), 1.8f);
    // This item acts at once on the whole board, so it leaves no selection waiting for a cell.
    EXPECT_EQ(screen.getSelectItem(), -1);
    std::vector<Sprite*> flashes = spritesNamed(&screen, "whiteBG.png");
    // The 9 x 9 board has 81 cells; less the holes at (0, 0) and (8, 8) that makes 79 flashes.
    ASSERT_EQ(flashes.size(), 79u);
    for (Sprite* flash : flashes) {
        EXPECT_EQ(flash->getLocalZOrder(), 100000);
        EXPECT_FLOAT_EQ(flash->getScale(), 1.05f);
    }
    stepSeconds(1.2f);
    EXPECT_NEAR(flashes[0]->getOpacity(), 230, 4);

    // Paused until the sort: a tap on the group in the meantime plays nothing.
    stepSeconds(0.2f);
    // The clock stands at 1.2 + 0.2 = 1.4 s after the item tap, so this tap and the three frames
    // after it come before the sort at 1.5 s. The next 0.2 s carry the clock past it.
    tapCell(3, 3);
    stepFrames(3);
    EXPECT_TRUE(logic().getPause());
    EXPECT_EQ(boardKinds(logic()), before);
    stepSeconds(0.2f);
    EXPECT_FALSE(logic().getPause());
    EXPECT_NE(boardKinds(logic()), before);
    std::vector<int> after = boardKinds(logic());
    // Sorting drops the positions, so the comparison below is of how many there are of each kind.
    // The two holes take part as two entries of -1.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the same pieces, dealt again";

    stepSeconds(1.5f);
    EXPECT_TRUE(spritesNamed(&screen, "whiteBG.png").empty()) << "the flash is gone after 2.7 s";
}

TEST_F(EItemLayerEventsTest, ADeadBoardReshuffleFlashesWithoutPausing) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    // Posting the notice by itself, with no item tapped, shows that the pause belongs to the item
    // and not to the flash.
    platform::NotificationCenter::getInstance().postNotification(notice::kBoardRefresh);
    EXPECT_EQ(spritesNamed(&screen, "whiteBG.png").size(), 81u);
    EXPECT_FALSE(logic().getPause());
}

// --- the selection veil and the item wiggle

TEST_F(EItemLayerEventsTest, ATapBesideTheBoardLiftsTheVeilButKeepsTheItemSelected) {
    EManual::getInstance()->m_iItem[0] = 3;
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    tapNode(screen.getItemButton(0));
    ASSERT_EQ(screen.getSelectItem(), 0);
    ASSERT_TRUE(screen.getDimLayer()->isVisible());
    // This button catches taps beside the board, and it may do so only while the veil is up. Left
    // enabled, it could take taps meant for play.
    ASSERT_TRUE(screen.getBgButton()->isTouchEnabled());
    EXPECT_EQ(screen.getBgButton()->getLocalZOrder(), 100);

    tapPoint(Vec2(600, 40));  // below the item bar, off every button
    EXPECT_FALSE(screen.getDimLayer()->isVisible());
    EXPECT_FALSE(screen.getBgButton()->isTouchEnabled());
    EXPECT_EQ(screen.getBgButton()->getLocalZOrder(), -1000);
    EXPECT_FLOAT_EQ(screen.getItemButton(0)->getScale(), 1.0f);
    // Lifting the veil is not deselecting: code that looks at the selected item must not take a
    // hidden veil to mean that none is chosen.
    EXPECT_EQ(screen.getSelectItem(), 0);
}

TEST_F(EItemLayerEventsTest, OneItemSlotWigglesEveryTenSeconds) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    std::vector<double> starts;
    bool turning = false;
    // With ten seconds between wiggles, 36 s leaves room for the three starts, and so the two
    // gaps, that the checks need.
    while (secondsSinceOpen() < 36) {
        stepFrames(1);
        int turned = 0;
        for (int i = 0; i < EItemLayer::kItemCount; ++i) turned += screen.getItemSlot(i)->getRotation() != 0;
        EXPECT_LE(turned, 1);
        // A wiggle lasts many frames. Only the change from no slot turned to one turned is a
        // start, so each wiggle gives one time.
        if (turned && !turning) starts.push_back(secondsSinceOpen());
        turning = turned > 0;
    }
    ASSERT_GE(starts.size(), 3u);
    // The allowance of 0.15 s covers the 0.1 s tick that starts a wiggle and the frame on which it
    // is first seen.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 10, 0.15) << i;
}

}  // namespace
