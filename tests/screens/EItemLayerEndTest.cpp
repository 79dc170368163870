// The end of a level as a player meets it: the level scene running, taps on the board, the
// fake clock. A level won with steps left plays its bonus and opens the passed screen; a level
// out of steps offers extra steps, fails again when they run out too, and can be given up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemTypes.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/UIFail.h"
#include "dialogs/UISuccess.h"
#include "level/EItemLayer.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Sprite.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"
#include "support/game/RecordingHost.h"

namespace {

using platform::Node;
using platform::Ref;
using platform::RefPtr;
using platform::Vec2;
using testing_support::BoardLayout;
using testing_support::countChildren;
using testing_support::findChild;
using testing_support::LevelKeys;

double gameTime() { return platform::Director::getInstance().getElapsedTime(); }

// When chosen notifications were posted, with their objects kept alive.
class NoticeTimes {
public:
    explicit NoticeTimes(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            platform::NotificationCenter::getInstance().addObserver(this, name, [this, name](Ref* object) {
                m_seen.push_back({name, gameTime(), object});
            });
        }
    }
    ~NoticeTimes() { platform::NotificationCenter::getInstance().removeAllObservers(this); }
    NoticeTimes(const NoticeTimes&) = delete;
    NoticeTimes& operator=(const NoticeTimes&) = delete;

    int count(const std::string& name) const { return static_cast<int>(times(name).size()); }
    std::vector<double> times(const std::string& name) const {
        std::vector<double> found;
        for (const Seen& seen : m_seen)
            if (seen.name == name) found.push_back(seen.time);
        return found;
    }
    // Objects of `name` posted from `since` on.
    std::vector<Ref*> objects(const std::string& name, double since = 0) const {
        std::vector<Ref*> found;
        for (const Seen& seen : m_seen)
            if (seen.name == name && seen.time >= since) found.push_back(seen.object.get());
        return found;
    }

private:
    struct Seen {
        std::string name;
        double time;
        RefPtr<Ref> object;
    };
    std::vector<Seen> m_seen;
};

std::pair<int, int> cellOf(Ref* object) {
    auto* item = dynamic_cast<EItemBase*>(object);
    if (!item) return {-1, -1};
    Vec2 cell = item->getEItemBaseLogic()->getTilePosition();
    return {static_cast<int>(cell.x), static_cast<int>(cell.y)};
}

// Colour-1 targets: the pair on the board makes two of them.
LevelKeys colourTarget(int count, int steps, LevelKeys keys = {}) {
    keys["DelElement"] = std::to_string(count) + ",0,0,0,0,0";
    keys["MaxStep"] = std::to_string(steps);
    return keys;
}

// A target no move can meet: ice, on a board without ice.
LevelKeys openTarget(int steps, LevelKeys keys = {}) {
    keys["ice"] = "9";
    keys["MaxStep"] = std::to_string(steps);
    return keys;
}

class EItemLayerEndTest : public testing_support::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        m_host = testing_support::installRecordingHost();
    }
    void TearDown() override {
        platform::Host::set(nullptr);
        LevelSceneTest::TearDown();
    }

    // A level without a new-player guide, whose taps go anywhere on the board.
    static constexpr int kLevel = 3;

    // The level of `layout`, played through its opening, the profile holding `lives` lives.
    EItemLayer& play(const BoardLayout& layout, const LevelKeys& keys, int lives = 30) {
        EItemLayer& screen = openLevel(layout.rows(), keys, kLevel);
        EManual::getInstance()->m_iLife = lives;
        ESound::getInstance()->openEffect();
        skipOpening();
        return screen;
    }
    // A pair of colour 1 in the middle of a board without other groups.
    static BoardLayout pairBoard() { return BoardLayout().set(4, 4, 1).set(5, 4, 1); }

    UISuccess* passedScreen() { return findChild<UISuccess>(&layer()); }
    UIFail* failedScreen() { return findChild<UIFail>(&layer()); }
    PopupLayer* offer() {
        for (Node* child : layer().getChildren())
            if (auto* popup = dynamic_cast<PopupLayer*>(child)) return popup;
        return nullptr;
    }
    void stepUntilTime(double time) {
        while (gameTime() < time - 1e-6) stepFrames(1);
    }
    // Taps some group of two or more ordinary pieces; false when the board has none.
    bool tapSomeGroup() {
        EItemLogic& rules = logic();
        auto colourAt = [&rules](int column, int row) {
            EItemBase* item = board::inBoard(column, row) ? rules.getItem(column, row) : nullptr;
            if (!item || item->getEItemBaseLogic()->getType() != ItemType_Star) return -1;
            int kind = item->getKind();
            return kind >= 1 && kind <= 6 ? kind : -1;
        };
        for (int column = 0; column < 9; ++column) {
            for (int row = 0; row < 9; ++row) {
                int kind = colourAt(column, row);
                if (kind > 0 && (colourAt(column + 1, row) == kind || colourAt(column, row + 1) == kind)) {
                    tapCell(column, row);
                    return true;
                }
            }
        }
        return false;
    }
    int hostCalls(const std::string& call) const { return m_host->count(call); }

private:
    platform::LogCapture m_quiet{true};
    testing_support::RecordingHost* m_host = nullptr;
};

// --- passing

TEST_F(EItemLayerEndTest, AWinWithStepsLeftTurnsThemIntoPropsFiresThemAndOpensThePassedScreen) {
    NoticeTimes notices(
        {notice::kSuccess, notice::kUseSuccessStep, notice::kProp, notice::kEndSuccess, notice::kEndDrop});
    std::vector<std::pair<int, int>> picked;
    platform::NotificationCenter::getInstance().addObserver(
        this, notice::kUseSuccessStep, [this, &picked](Ref*) {
            for (const auto& piece : logic().getEndPieces()) picked.push_back(cellOf(piece.get()));
        });
    // Two props wait on the board, out of each other's lines: a row prop and a column prop.
    play(pairBoard().set(0, 0, 10001).set(8, 8, 10002), colourTarget(2, 4, {{"starScore", "1,2,99999999"}}));
    int gold = EManual::getInstance()->m_iGold;
    RefPtr<EItemBase> waiting[2] = {logic().getItem(0, 0), logic().getItem(8, 8)};
    double gone[2] = {0, 0};

    tapCell(4, 4);
    stepSeconds(0.5f);
    ASSERT_GT(notices.count(notice::kSuccess), 0) << "both targets are met";
    int scoreBeforeBonus = EGameData::getInstance()->getRunScore();
    EXPECT_EQ(EGameData::getInstance()->getStep(), 3);
    EXPECT_TRUE(logic().getPause());
    EXPECT_EQ(EManual::getInstance()->m_iLife, 25);

    while (!passedScreen() && gameTime() < 120) {
        stepFrames(1);
        for (int i = 0; i < 2; ++i)
            if (gone[i] == 0 && !waiting[i]->getPicture()->isVisible()) gone[i] = gameTime();
    }
    ASSERT_NE(passedScreen(), nullptr);
    platform::NotificationCenter::getInstance().removeAllObservers(this);

    // The bonus starts 3 s after the level was won: the props on the board fire first, in board
    // order, one second apart.
    ASSERT_FALSE(notices.times(notice::kEndDrop).empty());
    double bonus = notices.times(notice::kEndDrop).front();
    EXPECT_NEAR(bonus - notices.times(notice::kSuccess).front(), 3.0, 0.05);
    std::vector<Ref*> firstFired = notices.objects(notice::kEndSuccess);
    ASSERT_GE(firstFired.size(), 2u);
    EXPECT_EQ(firstFired[0], waiting[0].get());
    EXPECT_EQ(firstFired[1], waiting[1].get());
    EXPECT_EQ(waiting[0]->getTime(), 1);
    EXPECT_EQ(waiting[1]->getTime(), 2);
    EXPECT_GT(gone[0], bonus + 0.9);
    EXPECT_NEAR(gone[1] - gone[0], 1.0, 0.05);

    // One piece per step left, each turned into a line prop where it stood, column and row props
    // in turn, one every 0.3 s.
    ASSERT_EQ(notices.count(notice::kUseSuccessStep), 1);
    ASSERT_EQ(picked.size(), 3u);
    double tokensLeave = notices.times(notice::kUseSuccessStep).front();
    std::vector<Ref*> props = notices.objects(notice::kProp, tokensLeave);
    ASSERT_GE(props.size(), 3u);
    std::vector<double> madeAt;
    for (double t : notices.times(notice::kProp))
        if (t >= tokensLeave) madeAt.push_back(t);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cellOf(props[k]), picked[k]);
        int kind = static_cast<EItemBase*>(props[k])->getKind();
        EXPECT_TRUE(kind == Prop_Heng || kind == Prop_Shu) << kind;
        if (k > 0) {
            EXPECT_NE(kind, static_cast<EItemBase*>(props[k - 1])->getKind()) << "the kinds alternate";
        }
        EXPECT_NEAR(madeAt[k] - tokensLeave, 0.41 + 0.3 * k, 0.03);
    }
    EXPECT_EQ(audio().countFile("playEffect", "endStep.mp3"), 3);

    // Every converted prop goes off (on its own turn or set off by another) and leaves the
    // board, and the steps are used up.
    EXPECT_FALSE(notices.objects(notice::kEndSuccess, tokensLeave).empty());
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(static_cast<Node*>(props[k])->getParent(), nullptr) << "prop " << k;
    EXPECT_EQ(EGameData::getInstance()->getRunSteps(), 4);
    EXPECT_EQ(EGameData::getInstance()->getStep(), 0);
    int score = EGameData::getInstance()->getRunScore();
    EXPECT_GT(score, scoreBeforeBonus) << "the bonus props score";

    // The passed screen: two of the three stars, first-pass gold, the best score, the lives back.
    EXPECT_TRUE(layer().getSuccessShown());
    EXPECT_EQ(EManual::getInstance()->m_iGold - gold, 10);
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore[kLevel], score);
    EXPECT_EQ(EManual::getInstance()->m_iLife, 30);
    stepSeconds(2.0f);
    UISuccess* screen = passedScreen();
    EXPECT_FALSE(screen->getEmptyStar(0)->isVisible());
    EXPECT_FALSE(screen->getEmptyStar(1)->isVisible());
    EXPECT_TRUE(screen->getEmptyStar(2)->isVisible());

    // Nothing more happens on the board: no second screen, no more pay.
    stepSeconds(10.0f);
    EXPECT_EQ(countChildren<UISuccess>(&layer()), 1);
    EXPECT_EQ(EManual::getInstance()->m_iGold - gold, 10);
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore[kLevel], score);
}

TEST_F(EItemLayerEndTest, AWinWithMoreStepsLeftThanColourPiecesStillEndsWithThePassedScreen) {
    // Blocks everywhere but a pair and a row prop: after the winning tap only the refill's few
    // pieces are left, far fewer than the eight steps, so no piece can be picked for the bonus.
    NoticeTimes notices({notice::kUseSuccessStep, notice::kEndDrop});
    BoardLayout board = BoardLayout::filled(Star_Block).set(4, 4, 1).set(5, 4, 1).set(0, 8, 10001);
    play(board, colourTarget(2, 9));
    RefPtr<EItemBase> prop = logic().getItem(0, 8);

    tapCell(4, 4);
    stepSeconds(0.5f);
    EXPECT_EQ(EGameData::getInstance()->getStep(), 8);
    while (!passedScreen() && gameTime() < 120) stepFrames(1);

    ASSERT_NE(passedScreen(), nullptr) << "the end bonus waited for pieces the board does not have";
    EXPECT_GE(notices.count(notice::kUseSuccessStep), 1);
    EXPECT_GE(notices.count(notice::kEndDrop), 1) << "the props on the board still fire";
    EXPECT_EQ(prop->getParent(), nullptr);
    EXPECT_EQ(EGameData::getInstance()->getStep(), 0) << "the steps are used up";
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore[kLevel], EGameData::getInstance()->getRunScore());
}

TEST_F(EItemLayerEndTest, ALevelStartedWithFewerLivesThanItCostsChargesThemDownToZero) {
    play(pairBoard(), colourTarget(2, 9), 3);  // opened directly, past the start dialog
    tapCell(4, 4);
    EXPECT_EQ(EManual::getInstance()->m_iLife, 0);
}

class LivesOnAPass : public EItemLayerEndTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LivesOnAPass, TheFiveLivesComeBackUpToThirtyWhenThePassedScreenOpens) {
    auto [livesAtStart, livesAfter] = GetParam();
    NoticeTimes notices({notice::kEndDrop});
    play(pairBoard(), colourTarget(2, 1), livesAtStart);

    // The last step meets the targets: nothing is left to convert, and the passed screen opens
    // 1.0 s after the move's refill (0.3 s after the tap), before the bonus would even start.
    double tapped = gameTime();
    tapCell(4, 4);
    EXPECT_EQ(EManual::getInstance()->m_iLife, livesAtStart - 5);
    stepUntilTime(tapped + 1.25);
    EXPECT_EQ(passedScreen(), nullptr);
    stepUntilTime(tapped + 1.4);
    ASSERT_NE(passedScreen(), nullptr);
    EXPECT_EQ(notices.count(notice::kEndDrop), 0);
    EXPECT_EQ(EManual::getInstance()->m_iLife, livesAfter);
    EXPECT_EQ(passedScreen()->getLocalZOrder(), 10000000);

    stepSeconds(6.0f);  // the bonus runs and finds nothing to do
    EXPECT_GE(notices.count(notice::kEndDrop), 1);
    EXPECT_EQ(countChildren<UISuccess>(&layer()), 1);
    EXPECT_EQ(EManual::getInstance()->m_iLife, livesAfter) << "given back once";
}

INSTANTIATE_TEST_SUITE_P(EItemLayerEnd, LivesOnAPass,
                         ::testing::Values(std::make_pair(32, 30), std::make_pair(30, 30),
                                           std::make_pair(29, 29), std::make_pair(10, 10)));

TEST_F(EItemLayerEndTest, ALevelPassedWithoutATapGivesNoLivesBack) {
    // No targets at all: the rules call the level passed on the first frame of play.
    play(BoardLayout(), {{"MaxStep", "0"}}, 20);
    stepSeconds(6.0f);
    ASSERT_NE(passedScreen(), nullptr);
    EXPECT_EQ(EManual::getInstance()->m_iLife, 20);
}

TEST_F(EItemLayerEndTest, AStrayStepGrantDoesNotRestartAPassedBoard) {
    play(pairBoard(), colourTarget(2, 1));
    tapCell(4, 4);
    stepSeconds(1.5f);
    ASSERT_NE(passedScreen(), nullptr);
    platform::NotificationCenter::getInstance().postNotification(notice::kAddRunStep);
    EXPECT_TRUE(logic().getPause());
    stepSeconds(1.0f);
    EXPECT_TRUE(logic().getPause());
}

TEST_F(EItemLayerEndTest, AWonLevelCannotBeLeftBeforeItsPassedScreenStoresIt) {
    // "This try will be lost" would throw away a win, its score, gold and lives.
    play(pairBoard(), colourTarget(2, 5));
    tapCell(4, 4);
    // The player reached for the settings right after the winning tap, before its frame: they
    // would pause the board before the rules announce the win, and leave it with the try.
    tapNode(layer().getPauseButton());
    EXPECT_FALSE(layer().getBackButton()->isVisible()) << "no settings over a winning move";
    EXPECT_FALSE(layer().getBoardPaused());
    layer().backClick(layer().getBackButton(), platform::Button::TouchEventType::ENDED);
    EXPECT_EQ(offer(), nullptr) << "and no leaving";
    stepFrames(2);
    ASSERT_TRUE(logic().getPause()) << "the end bonus has begun";
    tapNode(layer().getPauseButton());
    EXPECT_FALSE(layer().getBackButton()->isVisible()) << "and the settings stay closed";

    for (int second = 0; second < 20 && !passedScreen(); ++second) stepSeconds(1.0f);
    ASSERT_NE(passedScreen(), nullptr);
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore.count(kLevel), 1u);
}

// --- failing

TEST_F(EItemLayerEndTest, OutOfStepsOffersStepsOnceResumesWithFiveMoreFailsAgainAndCanBeGivenUp) {
    NoticeTimes notices({notice::kFail});
    play(pairBoard(), openTarget(1));
    int gold = EManual::getInstance()->m_iGold;

    double tapped = gameTime();
    tapCell(4, 4);
    stepUntilTime(tapped + 1.25);
    EXPECT_EQ(notices.count(notice::kFail), 0);
    stepUntilTime(tapped + 1.4);
    ASSERT_EQ(notices.count(notice::kFail), 1) << "1.0 s after the refill";
    EXPECT_TRUE(logic().getPause());
    EXPECT_TRUE(layer().getFailPosted());
    ASSERT_NE(offer(), nullptr);
    stepSeconds(4.0f);
    EXPECT_EQ(notices.count(notice::kFail), 1) << "announced once";

    // The video is watched: the host grants code 302, as the desktop host does after a video.
    Advertisement::rewardCallback(EManual::kRewardSteps);
    stepFrames(2);
    EXPECT_EQ(EGameData::getInstance()->getStep(), 5);
    EXPECT_FALSE(logic().getPause());
    EXPECT_FALSE(layer().getFailPosted());
    EXPECT_EQ(offer(), nullptr) << "the offer closes";

    for (int move = 0; move < 5; ++move) {
        SCOPED_TRACE(move);
        stepSeconds(1.5f);
        ASSERT_TRUE(tapSomeGroup());
    }
    tapped = gameTime();
    stepSeconds(0.1f);
    EXPECT_EQ(EGameData::getInstance()->getStep(), 0);
    stepUntilTime(tapped + 3.0);
    EXPECT_EQ(notices.count(notice::kFail), 2) << "running out again fails again";
    PopupLayer* second = offer();
    ASSERT_NE(second, nullptr);

    // Giving up: the failed screen over the offer; the level keeps its lives and stores nothing.
    tapPoint(second->getPanel()->convertToWorldSpace(Vec2(410, 200)));
    stepSeconds(1.0f);
    ASSERT_NE(failedScreen(), nullptr);
    EXPECT_EQ(passedScreen(), nullptr);
    EXPECT_EQ(EManual::getInstance()->m_iGold, gold);
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore.count(kLevel), 0u);
    EXPECT_EQ(EManual::getInstance()->m_iLife, 25);
    EXPECT_EQ(hostCalls("SuccessLevel(4)"), 0);
    stepSeconds(5.0f);
    EXPECT_EQ(notices.count(notice::kFail), 2);
}

TEST_F(EItemLayerEndTest, AVideoRewardArrivingAfterGivingUpLeavesTheFailedScreen) {
    // The desktop host pays a video a few seconds after it was asked for; the player may give
    // up in between.
    play(pairBoard(), openTarget(1));
    tapCell(4, 4);
    stepSeconds(2.0f);
    PopupLayer* stepOffer = offer();
    ASSERT_NE(stepOffer, nullptr);
    tapPoint(stepOffer->getPanel()->convertToWorldSpace(Vec2(410, 200)));
    stepSeconds(0.5f);
    ASSERT_NE(failedScreen(), nullptr);

    Advertisement::rewardCallback(EManual::kRewardSteps);
    stepSeconds(1.0f);
    EXPECT_NE(failedScreen(), nullptr) << "the failed screen stays";
    EXPECT_TRUE(logic().getPause()) << "the board stays stopped under it";
}

TEST_F(EItemLayerEndTest, FoodLeavingTheBoardDelaysTheFailureByASecond) {
    // Food over the pair falls into the bottom row when the pair goes, and is collected.
    BoardLayout layout = BoardLayout().set(4, 7, 1).set(4, 8, 1).set(4, 6, 2002);
    NoticeTimes notices({notice::kFail});
    play(layout, openTarget(1, {{"foodNum0", "1"}}));

    double tapped = gameTime();
    tapCell(4, 7);
    stepUntilTime(tapped + 2.2);
    EXPECT_EQ(EGameData::getInstance()->m_mapTarget[2002], 0) << "the food was collected";
    EXPECT_EQ(notices.count(notice::kFail), 0) << "the check waits 1.0 s more while food is out";
    stepUntilTime(tapped + 2.45);
    EXPECT_EQ(notices.count(notice::kFail), 1);
    stepSeconds(4.0f);
    EXPECT_EQ(notices.count(notice::kFail), 1);
}

// --- the level's phase

TEST_F(EItemLayerEndTest, APhaseMovesOnlyAlongTheLevelsWayToItsEnd) {
    // A win with steps left: won at once, the bonus after its delay, then the passed screen.
    play(pairBoard(), colourTarget(2, 5));
    EXPECT_EQ(layer().getPhase(), LevelPhase::Playing);
    tapCell(4, 4);
    stepFrames(2);
    EXPECT_EQ(layer().getPhase(), LevelPhase::Won);
    stepSeconds(3.1f);
    EXPECT_EQ(layer().getPhase(), LevelPhase::Bonus);
    for (int second = 0; second < 20 && !passedScreen(); ++second) stepSeconds(1.0f);
    ASSERT_NE(passedScreen(), nullptr);
    EXPECT_EQ(layer().getPhase(), LevelPhase::Passed);
    EXPECT_EQ(platform::AssertHook::count(), 0);

    // Out of steps: the offer, then giving up.
    play(pairBoard(), openTarget(1));
    tapCell(4, 4);
    stepSeconds(2.0f);
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(layer().getPhase(), LevelPhase::Offered);
    tapPoint(offer()->getPanel()->convertToWorldSpace(Vec2(410, 200)));
    stepSeconds(0.5f);
    EXPECT_EQ(layer().getPhase(), LevelPhase::GivenUp);
    EXPECT_EQ(platform::AssertHook::count(), 0);
}

TEST_F(EItemLayerEndTest, AnEndThatCannotFollowIsReportedAndRefused) {
    // A failure announced over the passed screen would open the extra-steps offer over a win.
    play(pairBoard(), colourTarget(2, 1));
    tapCell(4, 4);
    stepSeconds(1.5f);
    ASSERT_NE(passedScreen(), nullptr);
    platform::NotificationCenter::getInstance().postNotification(notice::kFail);
    stepFrames(1);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(layer().getPhase(), LevelPhase::Passed);
    EXPECT_TRUE(platform::AssertHook::reported("cannot go from passed to offered"));

    // A win announced over the failed screen would open the passed screen over a loss.
    platform::AssertHook::reset();
    play(pairBoard(), openTarget(1));
    tapCell(4, 4);
    stepSeconds(2.0f);
    ASSERT_NE(offer(), nullptr);
    tapPoint(offer()->getPanel()->convertToWorldSpace(Vec2(410, 200)));
    stepSeconds(0.5f);
    ASSERT_NE(failedScreen(), nullptr);
    platform::NotificationCenter::getInstance().postNotification(notice::kSuccess);
    stepSeconds(5.0f);
    EXPECT_EQ(passedScreen(), nullptr);
    EXPECT_EQ(layer().getPhase(), LevelPhase::GivenUp);
    EXPECT_TRUE(platform::AssertHook::reported("cannot go from given up to won"));
}

}  // namespace
