// The passed and the failed screen on their own, over a menu scene, with a test level loaded
// as the level just played: what they store and pay, what they draw and when, and where their
// buttons lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/SceneFlow.h"
#include "base/ScreenKit.h"
#include "base/UIScene.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/ResultScreen.h"
#include "dialogs/UIFail.h"
#include "dialogs/UISuccess.h"
#include "level/EGameScene.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"
#include "support/game/RecordingHost.h"

namespace {

using platform::Node;
using platform::Sprite;
using platform::Vec2;
using testing_support::findChild;
using testing_support::spritesBelow;

// The direct children of `screen` showing one of the score digits, at full size.
std::vector<Sprite*> shownScoreDigits(Node* screen) {
    // Digits that are still rolling are left out by their scale; the limit of 0.99 instead of 1
    // leaves room for float rounding.
    std::vector<Sprite*> shown;
    for (Node* child : screen->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // rfind with start position 0 can match only at the beginning of the name, which makes it
        // a prefix test.
        if (!sprite || sprite->getPictureName().rfind("score_", 0) != 0) continue;
        if (sprite->getScale() > 0.99f) shown.push_back(sprite);
    }
    // Sorting by x makes index i the i-th digit from the left, whatever order the screen added the
    // digits in.
    std::sort(shown.begin(), shown.end(),
              [](Sprite* a, Sprite* b) { return a->getPositionX() < b->getPositionX(); });
    return shown;
}

// Finds the score pictures at one digit's place at any scale, unlike shownScoreDigits. More than
// one result means the digit there is still flicking; exactly one means it has settled and the
// passing pictures are removed.
std::vector<Sprite*> scoreSpritesAt(Node* screen, float x) {
    std::vector<Sprite*> found;
    for (Node* child : screen->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getPictureName().rfind("score_", 0) == 0 &&
            std::abs(sprite->getPositionX() - x) < 0.01f)
            found.push_back(sprite);
    }
    return found;
}

// Every label below `root` reading exactly `text`.
std::vector<platform::Label*> labelsBelow(const Node* root, const std::string& text) {
    std::vector<platform::Label*> found;
    for (Node* child : root->getChildren()) {
        auto* label = dynamic_cast<platform::Label*>(child);
        if (label && label->getString() == text) found.push_back(label);
        std::vector<platform::Label*> deeper = labelsBelow(child, text);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

class ResultScreensTest : public testing_support::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        m_host = testing_support::installRecordingHost();
        // The real map is swapped for a bare menu scene and a counter, so a test sees that a
        // button led to the map without building the map itself.
        flow::setLevelMap([this](bool) -> platform::Scene* {
            ++m_mapOpened;
            return UIScene::create();
        });
        // The tests count playEffect calls, and with effects switched off there would be none to
        // count.
        ESound::getInstance()->openEffect();
    }
    void TearDown() override {
        // The menu scene, and with it the result screen, is let go before the host and the level
        // support are taken down.
        m_menu.reset();
        platform::Host::set(nullptr);
        // m_host is a plain pointer that owns nothing, so it is cleared together with the host it
        // points to.
        m_host = nullptr;
        LevelSceneTest::TearDown();
    }

    // Level `level` as the one just played, finished with `score`, the profile holding `best`
    // for it (none: never passed) and `lives` lives.
    void playedLevel(int score, std::optional<int> best = std::nullopt, int level = 0, int lives = 30) {
        // A score has to exceed a star score to earn the star: 1000 earns none, 1001 one, 2500
        // two, 3000 still two and 3001 three.
        loadLevel({}, {{"starScore", "1000,2000,3000"}}, level);
        loadSharedAssets();
        EGameData::getInstance()->setRunScore(score);
        EManual* profile = EManual::getInstance();
        // The profile outlives a single call, and some tests call this in a loop. A level without
        // a best must have no entry at all, since a missing entry is what marks a first pass.
        profile->m_mapLevelScore.clear();
        if (best) profile->m_mapLevelScore[level] = *best;
        profile->m_iLife = lives;
        // Taken before the result screen opens, so goldPaid() yields just what the screen has
        // paid, whatever the profile held before.
        m_goldBefore = profile->m_iGold;
        m_menu = UIScene::create();
        platform::Director::getInstance().runWithScene(m_menu.get());  // replaces an earlier one
        stepFrames(1);
        // Sound counts start at zero for each level played. The calls recorded by the host are not
        // cleared here and add up over a whole test.
        audio().clear();
    }

    // The passed screen as the level screen opens it: the pass kept first, then its screen.
    UISuccess* openPassed() {
        UISuccess* screen = UISuccess::create(UISuccess::recordPass());
        m_menu->addChild(screen);
        return screen;
    }

    // Creates the screen and hands it to the menu scene, which then holds it; the returned pointer
    // is good as long as m_menu keeps its children. No frame is stepped, so a test can check what
    // happens at once on opening and drive the rest of the timeline itself.
    template <class Screen>
    Screen* open() {
        Screen* screen = Screen::create();
        m_menu->addChild(screen);
        return screen;
    }

    int goldPaid() const { return EManual::getInstance()->m_iGold - m_goldBefore; }
    // Counts since SetUp, so a test that plays several levels must compare before and after when
    // the call text repeats.
    int hostCalls(const std::string& call) const { return m_host->count(call); }
    int mapOpened() const { return m_mapOpened; }

    platform::RefPtr<UIScene> m_menu;

private:
    platform::LogCapture m_quiet{true};
    testing_support::RecordingHost* m_host = nullptr;
    int m_goldBefore = 0;
    int m_mapOpened = 0;
};

// --- what a pass stores and pays

struct PassCase {
    const char* what;
    int score;
    // Empty means the level was never passed, which decides the pay: a first pass brings 5 gold a
    // star (5, 10, 15), a replay 2, 5 or 7 for one, two or three stars.
    std::optional<int> storedBest;
    int gold;
    // The higher of the score and the stored best: 3500 against 9000 leaves 9000, 2001 against
    // 1500 becomes 2001.
    int bestAfter;
    int stars;
};

// GoogleTest finds this overload through the namespace of PassCase and prints the case by its
// description instead of its raw bytes.
void PrintTo(const PassCase& c, std::ostream* out) { *out << c.what; }

class PassPayment : public ResultScreensTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassPayment, PaysTheGoldOfItsStarsKeepsTheBestScoreAndLightsTheStars) {
    const PassCase& c = GetParam();
    playedLevel(c.score, c.storedBest, 2);
    UISuccess* screen = openPassed();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(goldPaid(), c.gold);
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore[2], c.bestAfter);

    // The plaque: the reward's digits, then the five lives given back. A pass without a star
    // has no plaque of 0 gold and no row of empty stars: it says what a star needs instead.
    EXPECT_EQ(screen->starEarned(), c.stars > 0);
    EXPECT_EQ(screen->getPlaque() != nullptr, c.stars > 0);
    EXPECT_EQ(labelsBelow(screen, "Score over 1000 for a star").size(), c.stars > 0 ? 0u : 1u);
    if (screen->getPlaque()) {
        std::string digits = std::to_string(c.gold);
        const std::vector<Node*>& plaque = screen->getPlaque()->getChildren();
        ASSERT_EQ(plaque.size(), digits.size() + 1);
        for (size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(static_cast<Sprite*>(plaque[i])->getPictureName(), std::string(1, digits[i]) + ".png");
            EXPECT_FLOAT_EQ(plaque[i]->getPositionX(), 163.0f + 16.0f * i);
        }
        EXPECT_EQ(static_cast<Sprite*>(plaque.back())->getPictureName(), "5.png");
        EXPECT_FLOAT_EQ(plaque.back()->getPositionX(), 245.0f);
    }

    stepSeconds(2.0f);
    int lit = 0;
    for (int k = 1; k <= 3; ++k) {
        bool earned = k <= c.stars;
        std::string frame = "star_1_" + std::to_string(k) + ".png";
        lit += static_cast<int>(spritesBelow(screen, frame).size());
        if (c.stars == 0)
            EXPECT_EQ(screen->getEmptyStar(k - 1), nullptr) << "star " << k;
        else
            EXPECT_EQ(screen->getEmptyStar(k - 1)->isVisible(), !earned) << "star " << k;
        EXPECT_EQ(audio().countFile("playEffect", "starMusic" + std::to_string(k) + ".mp3"), earned ? 1 : 0);
    }
    EXPECT_EQ(lit, c.stars);
    int bursts = 0;
    for (Node* child : screen->getChildren()) {
        auto* armature = dynamic_cast<platform::Armature*>(child);
        if (armature && armature->getArmatureName() == "slxc1") ++bursts;
    }
    EXPECT_EQ(bursts, c.stars);
    EXPECT_EQ(screen->getStarChecks(), 3);
    EXPECT_EQ(screen->getStarsShown(), 3);
}

// The scores 1000 and 3000 lie exactly on a star score and 1001 and 3001 just above, which pins
// the comparison as strictly greater. The replays cover a score above the best and one below it,
// as gold is paid for the stars in both.
INSTANTIATE_TEST_SUITE_P(
    ResultScreens, PassPayment,
    ::testing::Values(PassCase{"equal to the first star score", 1000, std::nullopt, 0, 1000, 0},
                      PassCase{"first pass with one star", 1001, std::nullopt, 5, 1001, 1},
                      PassCase{"first pass with two stars", 2500, std::nullopt, 10, 2500, 2},
                      PassCase{"equal to the third star score", 3000, std::nullopt, 10, 3000, 2},
                      PassCase{"first pass with three stars", 3001, std::nullopt, 15, 3001, 3},
                      PassCase{"replay with one star, better than before", 1001, 500, 2, 1001, 1},
                      PassCase{"replay with two stars, better than before", 2001, 1500, 5, 2001, 2},
                      PassCase{"replay with three stars, below the best", 3500, 9000, 7, 9000, 3},
                      PassCase{"replay without a star, below the best", 200, 1200, 0, 1200, 0}));

TEST_F(ResultScreensTest, APassIsInTheStoreAtOnceNotOnlyAtTheNextSave) {
    playedLevel(2500, std::nullopt, 0);
    int gold = EManual::getInstance()->m_iGold;
    openPassed();
    EManual::destroyInstance();  // the next profile loads from the store
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore[0], 2500);
    EXPECT_EQ(EManual::getInstance()->m_iGold, gold + 10);
}

TEST_F(ResultScreensTest, APassIsReportedAndFromTheFifthLevelOnFollowedByAnAdvertisement) {
    for (int level : {0, 3, 4, 9}) {
        SCOPED_TRACE(level);
        playedLevel(1500, std::nullopt, level);
        int before = hostCalls("Advertisement(3)");
        openPassed();
        EXPECT_EQ(hostCalls("SuccessLevel(" + std::to_string(level + 1) + ")"), 1);
        EXPECT_EQ(hostCalls("Advertisement(3)") - before, level >= 4 ? 1 : 0);
        EXPECT_EQ(audio().countFile("playEffect", "success.ogg"), 1);
        platform::Director::getInstance().replaceScene(UIScene::create());
        stepFrames(1);
    }
}

// --- the score roll-up

struct RollUp {
    int score;
    // Expected places from left to right, 40 apart and centred on 325: three digits stand at 285,
    // 325 and 365.
    std::vector<float> xs;
};

TEST_F(ResultScreensTest, TheScoreRollsUpDigitByDigitFromTheRight) {
    const RollUp cases[] = {
        {7, {325}},
        {725, {285, 325, 365}},
        {40316, {245, 285, 325, 365, 405}},
    };
    for (const RollUp& c : cases) {
        SCOPED_TRACE(c.score);
        playedLevel(c.score);
        UISuccess* screen = openPassed();
        float y = std::floor(screen::windowHeight() / 2 + 195);
        int n = static_cast<int>(c.xs.size());
        // Digit i settles (n − i) × 0.3 s + 0.5 s after the roll-up starts, 0.5 s after opening.
        auto settles = [n](int i) { return 0.5f + (n - i) * 0.3f + 0.5f; };

        std::string digits = std::to_string(c.score);
        stepSeconds(settles(n - 1) + 0.1f);
        EXPECT_EQ(audio().countFile("playEffect", "scoreChange.mp3"), 1);
        std::vector<Sprite*> right = scoreSpritesAt(screen, c.xs.back());
        ASSERT_EQ(right.size(), 1u) << "the right-most digit settles first";
        EXPECT_EQ(right[0]->getPictureName(), std::string("score_") + digits.back() + ".png");
        EXPECT_FLOAT_EQ(right[0]->getScale(), 1.0f);
        if (n > 1) {
            EXPECT_GT(scoreSpritesAt(screen, c.xs.front()).size(), 1u) << "the left-most digit still flicks";
        }

        stepSeconds(settles(0) - settles(n - 1) + 0.2f);
        std::vector<Sprite*> shown = shownScoreDigits(screen);
        ASSERT_EQ(shown.size(), digits.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(shown[i]->getPictureName(), std::string("score_") + digits[i] + ".png");
            EXPECT_EQ(shown[i]->getPosition(), Vec2(c.xs[i], y));
            EXPECT_EQ(scoreSpritesAt(screen, c.xs[i]).size(), 1u) << "the flicking pictures are gone";
        }
        platform::Director::getInstance().replaceScene(UIScene::create());
        stepFrames(1);
    }
}

// --- the passed screen's timeline

TEST_F(ResultScreensTest, ThePassedScreenBuildsItsButtonsAndCelebratesOnItsTimeline) {
    playedLevel(2500);
    UISuccess* screen = openPassed();
    EXPECT_EQ(screen->getLocalZOrder(), 10000000);
    EXPECT_EQ(screen->getHomeButton(), nullptr);
    stepSeconds(0.55f);
    float y = screen::windowHeight() / 2 - 225;
    ASSERT_NE(screen->getHomeButton(), nullptr);
    EXPECT_EQ(screen->getHomeButton()->getPosition(), Vec2(155, y));
    EXPECT_EQ(screen->getRestartButton()->getPosition(), Vec2(320, y));
    EXPECT_EQ(screen->getNextButton()->getPosition(), Vec2(475, y));
    EXPECT_LT(screen->getNextButton()->getOpacity(), 60) << "the buttons fade in";
    EXPECT_EQ(screen->getEmptyStar(1)->getPosition(), Vec2(324, screen::windowHeight() / 2 + 340));

    stepSeconds(1.5f);
    EXPECT_EQ(screen->getNextButton()->getOpacity(), 255);
    EXPECT_NE(findChild<platform::Armature>(screen), nullptr) << "the star bursts";
    std::vector<Sprite*> middle = spritesBelow(screen, "star_1_2.png");
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_EQ(middle[0]->getPosition(), Vec2(315, screen::windowHeight() / 2 + 340));

    stepSeconds(0.6f);  // 2.65 s: the celebration has started
    std::vector<Sprite*> turning = spritesBelow(screen, "bg_ani_2.png");
    std::vector<Sprite*> slower = spritesBelow(screen, "bg_ani_3.png");
    ASSERT_EQ(turning.size(), 1u);
    ASSERT_EQ(slower.size(), 1u);
    EXPECT_EQ(spritesBelow(screen, "bg_ani_1.png").size(), 1u);
    EXPECT_EQ(spritesBelow(screen, "bg_ani_4.png").size(), 1u);
    // Halfway through the second round (10 s after opening) the rays stand at 1.5 rounds.
    stepSeconds(7.35f);
    auto degrees = [](float angle) { return std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f); };
    EXPECT_NEAR(degrees(turning[0]->getRotation()), degrees(1.5f * 360), 1) << "a full turn every 5 s";
    EXPECT_NEAR(degrees(slower[0]->getRotation()), degrees(1.5f * 270), 1) << "three quarters every 5 s";
}

// --- the failed screen

TEST_F(ResultScreensTest, TheFailedScreenShowsTheStarsTheScorePassedAndStoresNothing) {
    playedLevel(2500, 800, 1);
    UIFail* screen = open<UIFail>();
    EXPECT_EQ(screen->getLocalZOrder(), 10000000);
    EXPECT_EQ(audio().countFile("playEffect", "fail.ogg"), 1);
    stepSeconds(3.0f);
    float M = screen::windowHeight() / 2;
    ASSERT_NE(screen->getHomeButton(), nullptr);
    EXPECT_EQ(screen->getHomeButton()->getPosition(), Vec2(220, M - 225));
    EXPECT_EQ(screen->getRestartButton()->getPosition(), Vec2(430, M - 225));
    EXPECT_EQ(screen->getHomeButton()->getOpacity(), 255);
    ASSERT_EQ(spritesBelow(screen, "star_1_1.png").size(), 1u);
    ASSERT_EQ(spritesBelow(screen, "star_1_2.png").size(), 1u);
    ASSERT_EQ(spritesBelow(screen, "star_0_3.png").size(), 1u);
    EXPECT_TRUE(spritesBelow(screen, "star_0_1.png").empty());
    EXPECT_EQ(spritesBelow(screen, "star_1_2.png")[0]->getPosition(), Vec2(315, M + 340));
    EXPECT_EQ(spritesBelow(screen, "star_0_3.png")[0]->getPosition(), Vec2(460, M + 305));
    EXPECT_EQ(shownScoreDigits(screen).size(), 4u);

    EXPECT_EQ(goldPaid(), 0);
    EXPECT_EQ(EManual::getInstance()->m_mapLevelScore[1], 800);
    EXPECT_EQ(hostCalls("SuccessLevel(2)"), 0);
    EXPECT_EQ(hostCalls("Advertisement(3)"), 0);
}

TEST_F(ResultScreensTest, BothScreensNameTheLevelAsTheMapNumbersIt) {
    playedLevel(2500, std::nullopt, 2);
    UISuccess* passed = openPassed();
    // The light headline and its shadow, above the stars and inside the window.
    std::vector<platform::Label*> headline = labelsBelow(passed, "Level 3 passed!");
    ASSERT_EQ(headline.size(), 2u);
    for (platform::Label* label : headline) {
        EXPECT_GT(label->getPositionY(), screen::windowHeight() / 2 + 400);
        EXPECT_LT(label->getPositionY(), platform::Director::getInstance().getWinSize().height - 20);
    }
    // It stands on an opaque band across the window's top, drawn over the level's top bar (so
    // the targets, steps and score under it are hidden, not crossed) and ending above the stars.
    platform::Node* band = nullptr;
    for (platform::Node* child : passed->getChildren())
        if (child->getName() == result::kHeadlineBandName) band = child;
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getOpacity(), 255);
    const float height = screen::windowHeight();
    EXPECT_FLOAT_EQ(band->getPositionY() + band->getContentSize().height, height);
    EXPECT_GE(band->getPositionY(), height / 2 + 400);
    EXPECT_GE(band->getContentSize().width, 640);
    for (platform::Label* label : headline) {
        EXPECT_GT(label->getPositionY() - 22, band->getPositionY());
        EXPECT_GT(label->getLocalZOrder(), band->getLocalZOrder());
    }
    passed->removeFromParent();

    playedLevel(450, std::nullopt, 11);
    UIFail* failed = open<UIFail>();
    EXPECT_EQ(labelsBelow(failed, "Level 12 failed").size(), 2u);
    EXPECT_TRUE(labelsBelow(failed, "Level 12 passed!").empty());
}

TEST_F(ResultScreensTest, TheFailedScreenListsTheTargetsStillOpenWithTheirCounts) {
    playedLevel(450, std::nullopt, 1);
    // Red cleared, 12 blue and 3 ice still to go.
    EGameData::getInstance()->m_mapTarget = {{1, 0}, {2, 12}, {10, 3}};
    UIFail* screen = open<UIFail>();
    EXPECT_EQ(labelsBelow(screen, "Still to clear").size(), 1u);
    ASSERT_EQ(screen->getTargetIcons().size(), 2u);
    ASSERT_EQ(screen->getTargetCounts().size(), 2u);
    EXPECT_EQ(screen->getTargetIcons()[0]->getPictureName(), "item_star_2_0.png");
    EXPECT_EQ(screen->getTargetIcons()[1]->getPictureName(), "item_star_10_0.png");
    EXPECT_EQ(screen->getTargetCounts()[0]->getString(), "12");
    EXPECT_EQ(screen->getTargetCounts()[1]->getString(), "3");
    // Each count beside its own picture, the row centred on the board.
    const float icons =
        screen->getTargetIcons()[0]->getPositionX() + screen->getTargetIcons()[1]->getPositionX();
    const float counts =
        screen->getTargetCounts()[0]->getPositionX() + screen->getTargetCounts()[1]->getPositionX();
    EXPECT_NEAR((icons + counts) / 4, 315, 4);
    EXPECT_LT(screen->getTargetIcons()[0]->getPositionX(), screen->getTargetCounts()[0]->getPositionX());
    EXPECT_LT(screen->getTargetCounts()[0]->getPositionX(), screen->getTargetIcons()[1]->getPositionX());
}

// --- buttons

enum class Screen { Passed, Failed };
// Next exists on the passed screen only; for the failed screen the test treats anything but Home
// as Restart.
enum class Press { Home, Restart, Next };

struct ButtonCase {
    const char* what;
    Screen screen;
    Press press;
    int lives;
    // The three outcomes exclude one another: each case in the table sets exactly one of them.
    bool livesPopup;
    bool levelAgain;
    bool map;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.what; }

class ResultButtons : public ResultScreensTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResultButtons, LeadWhereTheLivesAllow) {
    const ButtonCase& c = GetParam();
    playedLevel(2500, std::nullopt, 3, c.lives);
    EGameData::getInstance()->setRunSteps(7);
    Node* screen = nullptr;
    platform::Button* button = nullptr;
    if (c.screen == Screen::Passed) {
        UISuccess* passed = openPassed();
        stepSeconds(2.0f);
        button = c.press == Press::Home      ? passed->getHomeButton()
                 : c.press == Press::Restart ? passed->getRestartButton()
                                             : passed->getNextButton();
        screen = passed;
    } else {
        UIFail* failed = open<UIFail>();
        stepSeconds(2.0f);
        button = c.press == Press::Home ? failed->getHomeButton() : failed->getRestartButton();
        screen = failed;
    }
    ASSERT_NE(button, nullptr);
    audio().clear();
    tapNode(button);
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
    stepFrames(2);

    platform::Scene* running = platform::Director::getInstance().getRunningScene();
    EXPECT_EQ(findChild<PopupLayer>(screen) != nullptr, c.livesPopup);
    EXPECT_EQ(dynamic_cast<EGameScene*>(running) != nullptr, c.levelAgain);
    EXPECT_EQ(mapOpened(), c.map ? 1 : 0);
    EXPECT_EQ(running == m_menu.get(), !c.levelAgain && !c.map) << "the result screen stays";
    if (c.levelAgain) {
        EXPECT_EQ(EGameData::getInstance()->getRunSteps(), 0) << "a fresh run of the level";
        EXPECT_EQ(EGameData::getInstance()->getNowLevel(), 3);
        EXPECT_EQ(hostCalls("SelectLevel(4)"), 1);
    } else {
        EXPECT_EQ(hostCalls("SelectLevel(4)"), 0);
    }
}

// Restart and Next need 5 lives, so 5 and 4 test the limit from both sides. Home asks for none and
// works even with 0. Next leads to the map, not straight into another level.
INSTANTIATE_TEST_SUITE_P(
    ResultScreens, ResultButtons,
    ::testing::Values(
        ButtonCase{"passed home", Screen::Passed, Press::Home, 0, false, false, true},
        ButtonCase{"passed restart with 5 lives", Screen::Passed, Press::Restart, 5, false, true, false},
        ButtonCase{"passed restart with 4 lives", Screen::Passed, Press::Restart, 4, true, false, false},
        ButtonCase{"passed next with 5 lives", Screen::Passed, Press::Next, 5, false, false, true},
        ButtonCase{"passed next with 4 lives", Screen::Passed, Press::Next, 4, true, false, false},
        ButtonCase{"failed home", Screen::Failed, Press::Home, 4, false, false, true},
        ButtonCase{"failed restart with 5 lives", Screen::Failed, Press::Restart, 5, false, true, false},
        ButtonCase{"failed restart with 4 lives", Screen::Failed, Press::Restart, 4, true, false, false}));

}  // namespace
