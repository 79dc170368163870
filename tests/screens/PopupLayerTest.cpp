// The popups: the level's targets, the countdown to the next life, the offer of extra steps
// and the yes/no confirmation; every one is modal and closes on "Other".
#include "dialogs/PopupLayer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameScreens.h"
#include "base/Notices.h"
#include "bridge/Advertisement.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/UIFail.h"
#include "meta/UILoadingLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "support/PlatformTest.h"
#include "support/game/RecordingHost.h"
#include "support/game/StopGame.h"

namespace {

using platform::Director;
using platform::Vec2;

class PopupLayerTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        installSceneFlow();
        m_host = testing_support::installRecordingHost();
        UILoadingLayer::runResourceTick();
        screen = platform::Scene::create();
        Director::getInstance().runWithScene(screen);
        stepFrames(1, 0);
    }
    void TearDown() override {
        testing_support::stopGameAndForgetAssets();
        platform::Host::set(nullptr);
        PlatformTest::TearDown();
    }

    // A popup laid over the screen, its pop-in done.
    PopupLayer* open(bool confirmation, void (PopupLayer::*fill)() = nullptr) {
        // The flag selects the yes/no variant. The other kinds are created with false and given
        // their content by the member function passed as fill; null leaves the panel without extra
        // content.
        PopupLayer* popup = PopupLayer::create(confirmation);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and null is returned by hand.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        // Filling comes before the popup is added and before time is stepped, so timers started by
        // the fill have already run 0.5 s when the test gets the popup.
        if (fill) (popup->*fill)();
        screen->addChild(popup);
        stepSeconds(0.5f);
        return popup;
    }
    // Closing means leaving the screen, not being destroyed at once. The pointer must still be
    // alive: tests that step frames after a close hold the popup in a RefPtr if they ask this
    // afterwards.
    bool shown(PopupLayer* popup) const { return popup->getParent() == screen; }

    void tapAt(const Vec2& point) {
        auto& input = Director::getInstance().getEventDispatcher();
        // A new id for each tap keeps it from being taken for a continuation of an earlier touch.
        const int id = m_nextTouch++;
        input.dispatchTouches(platform::TouchPhase::Began, {{id, point}});
        input.dispatchTouches(platform::TouchPhase::Ended, {{id, point}});
    }
    void tap(platform::Node* node) {
        ASSERT_NE(node, nullptr);
        const platform::Size size = node->getContentSize();
        // The node's centre is converted through its parents, so the panel must have popped in: at
        // scale 0 its children would all map to the same point.
        tapAt(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    // The panel's child button with the given normal picture's position.
    static platform::Button* buttonAt(PopupLayer* popup, const Vec2& position) {
        for (platform::Node* child : popup->getPanel()->getChildren()) {
            auto* button = dynamic_cast<platform::Button*>(child);
            // The position is compared exactly and in the panel's space, so it must be the value
            // the popup sets. The result is null when no button stands there.
            if (button && button->getPosition() == position) return button;
        }
        return nullptr;
    }
    // The labels of the panel (the target counts), left to right.
    static std::vector<platform::Label*> labels(PopupLayer* popup) {
        std::vector<platform::Label*> found;
        for (platform::Node* child : popup->getPanel()->getChildren()) {
            if (auto* label = dynamic_cast<platform::Label*>(child)) found.push_back(label);
        }
        return found;
    }
    static std::vector<std::string> countdown(PopupLayer* popup) {
        std::vector<std::string> digits;
        // Digits 0 and 1 are the minutes, 2 and 3 the seconds. They are pictures, so their names
        // are compared: 7:05 reads as 0, 7, 0, 5.
        for (int i = 0; i < 4; ++i) digits.push_back(popup->getCountdownDigit(i)->getPictureName());
        return digits;
    }
    void setSecondsToNextLife(long seconds) {
        // The profile keeps the moment the wait began, not when it ends, so the start is worked
        // back: now + remaining - full wait. With a wait of 600 s, 425 s left means that it began
        // 175 s ago. Negative values make a life overdue, and values above the wait put the start
        // in the future.
        EManual::getInstance()->m_iAddLifeTime =
            static_cast<int>(platform::Clock::seconds() + seconds - EManual::kLifeSeconds);
    }

    testing_support::RecordingHost* m_host = nullptr;
    platform::Scene* screen = nullptr;
    int m_nextTouch = 0;
};

TEST_F(PopupLayerTest, APopupIsModalOverTheScreenWithItsPanelPoppingIn) {
    // Built without open, which would step past the pop-in that this test watches.
    PopupLayer* popup = PopupLayer::create(false);
    screen->addChild(popup);
    // addChild was given no order, so the popup brings this one itself and lies above ordinary
    // nodes wherever it is added.
    EXPECT_EQ(popup->getLocalZOrder(), 1000000);
    platform::Sprite* panel = popup->getPanel();
    EXPECT_EQ(panel->getPictureName(), "messageBox_bg.png");
    EXPECT_EQ(panel->getPosition(), Vec2(320, 568));
    EXPECT_EQ(panel->getScale(), 0);
    stepSeconds(0.2f);
    // The panel overshoots to 1.05 at 0.2 s and has settled at 1 by 0.5 s.
    EXPECT_NEAR(panel->getScale(), 1.05f, 0.01f);
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(panel->getScale(), 1);

    platform::LayerColor* dim = nullptr;
    for (platform::Node* child : popup->getChildren()) {
        if (auto* layer = dynamic_cast<platform::LayerColor*>(child)) dim = layer;
    }
    ASSERT_NE(dim, nullptr);
    // The layer is taller than the 1136 window; 1280 is its minimum height.
    EXPECT_EQ(dim->getContentSize(), platform::Size(640, 1280));
    EXPECT_EQ(dim->getOpacity(), 110);
}

TEST_F(PopupLayerTest, TheDimLayerCoversATallWindowToItsTop) {
    for (float height : {960.0f, 1386.0f}) {
        // The view is replaced before the popup is created. The popup is never added to a scene or
        // stepped, so the layer must get its height at creation: max(1280, 960) = 1280, and
        // max(1280, 1386) = 1386.
        platform::Director::getInstance().setView(
            platform::View::create("test", platform::Size(640, height)));
        PopupLayer* popup = PopupLayer::create(false);
        ASSERT_NE(popup, nullptr);
        platform::LayerColor* dim = nullptr;
        for (platform::Node* child : popup->getChildren()) {
            if (auto* layer = dynamic_cast<platform::LayerColor*>(child)) dim = layer;
        }
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getContentSize(), platform::Size(640, std::max(1280.0f, height))) << height;
    }
}

TEST_F(PopupLayerTest, TapsOutsideThePanelReachNothingBelow) {
    int presses = 0;
    platform::Button* under = platform::Button::create("but_1.png", "", "", platform::TextureResType::PLIST);
    // Well below the panel, which is centred at 568, so that only the dim layer covers this
    // button.
    under->setPosition(320, 100);
    under->setTouchEnabled(true);
    under->addTouchEventListener([&](platform::Ref*, platform::Button::TouchEventType type) {
        if (type == platform::Button::TouchEventType::ENDED) ++presses;
    });
    screen->addChild(under);
    PopupLayer* popup = open(false, &PopupLayer::AddTili);

    tap(under);
    // A second point outside the panel, with no button under it, shows that a tap on empty space
    // does not close the popup either.
    tapAt(Vec2(20, 1100));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(shown(popup)) << "a tap outside does not close it either";

    popup->removeFromParent();
    tap(under);
    EXPECT_EQ(presses, 1) << "the button under it works on its own";
}

TEST_F(PopupLayerTest, TargetsStandCentredByHowManyThereAreAndCloseAfterTwoSeconds) {
    struct Case {
        std::map<int32_t, int32_t> targets;
        std::vector<float> xs;
    } cases[] = {
        {{{3, 12}}, {220}},
        {{{1, 5}, {8, 7}}, {165, 257}},
        {{{1, 5}, {2, 6}, {1001, 2}}, {128, 220, 312}},
        {{{1, 5}, {2, 6}, {11, 3}, {3000, 1}}, {92, 184, 276, 368}},
        {{{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 9}}, {110, 202, 294, 386}},  // only four fit
    };
    // Neighbouring targets stand 92 apart, and the first x depends on the number of targets. Two
    // start at 165 and four at 92. Five start at 110 although the fifth is not drawn, so the start
    // still follows the full count; this is why labels are counted against xs and not against the
    // targets.
    for (const Case& c : cases) {
        // Set before open, because AddPoint reads the targets while it fills the panel.
        EGameData::getInstance()->m_mapTarget = c.targets;
        platform::RefPtr<PopupLayer> popup = open(false, &PopupLayer::AddPoint);  // kept to look at it closed
        std::vector<platform::Label*> counts = labels(popup.get());
        ASSERT_EQ(counts.size(), c.xs.size()) << c.targets.size() << " targets";
        // The map is walked in ascending code order, so the first label belongs to the lowest
        // code. The loop is bounded by the labels, which leaves the fifth target of the last case
        // out.
        auto target = c.targets.begin();
        for (std::size_t i = 0; i < counts.size(); ++i, ++target) {
            EXPECT_EQ(counts[i]->getPosition(), Vec2(c.xs[i], 80)) << c.targets.size() << " targets, #" << i;
            EXPECT_EQ(counts[i]->getString(), std::to_string(target->second));
        }
        stepSeconds(1.4f);  // 1.9 s after opening
        EXPECT_TRUE(shown(popup.get()));
        // 2.1 s after the fill. Together with the check at 1.9 s this brackets the closing moment
        // without depending on an exact frame.
        stepSeconds(0.2f);
        EXPECT_FALSE(shown(popup.get())) << "gone 2 s after it was filled";
    }
}

TEST_F(PopupLayerTest, EachTargetHasItsPictureAndACodeWithoutOneOnlyItsCount) {
    // Four targets take the four-place layout, so in code order 7 stands at x 92, 1001 at 184,
    // 2003 at 276 and 3000 at 368.
    EGameData::getInstance()->m_mapTarget = {{7, 4}, {1001, 2}, {2003, 3}, {3000, 1}};
    PopupLayer* popup = open(false, &PopupLayer::AddPoint);
    std::map<float, std::pair<std::string, float>> pictures;  // x -> picture, scale
    for (platform::Node* child : popup->getPanel()->getChildren()) {
        auto* sprite = dynamic_cast<platform::Sprite*>(child);
        // Target pictures share the height 120, above their counts at 80. The sparkles are left
        // out by name because they are sprites of the same panel.
        if (sprite && sprite->getPosition().y == 120 && sprite->getPictureName() != "messageBox_dian.png") {
            pictures[sprite->getPosition().x] = {sprite->getPictureName(), sprite->getScale()};
        }
    }
    const std::map<float, std::pair<std::string, float>> expected = {
        {184, {"item_star_1001_0.png", 0.45f}},
        {276, {"item_star_2003_0.png", 0.9f}},
        {368, {"monster0.png", 0.45f}},
    };
    // Comparing the whole map catches an extra picture as well as a wrong one. The place at x 92
    // stays empty and the others do not move up to fill it.
    EXPECT_EQ(pictures, expected) << "code 7 at x 92 has no picture";
    EXPECT_EQ(labels(popup).size(), 4u);
}

TEST_F(PopupLayerTest, TheLivesPopupSellsALevelsLivesForGoldAndThenCloses) {
    EManual* profile = EManual::getInstance();
    profile->m_iLife = 3;
    profile->m_iGold = 45;
    PopupLayer* popup = open(false, &PopupLayer::AddTili);
    ASSERT_NE(popup->getBuyLivesButton(), nullptr);
    EXPECT_EQ(popup->getBuyLivesButton()->getPosition(), Vec2(225, 46)) << "in the panel's lower third";
    EXPECT_EQ(popup->getBuyLivesLabel()->getString(), "5 lives for 40 gold");
    tap(popup->getBuyLivesButton());
    EXPECT_EQ(profile->m_iLife, 8);
    EXPECT_EQ(profile->m_iGold, 5);
    EXPECT_FALSE(shown(popup)) << "bought, the popup makes way for the level";

    // Short of gold: the offer is grey and takes no tap; without a shop at hand there is no
    // way to gold beside it.
    popup = open(false, &PopupLayer::AddTili);
    EXPECT_FALSE(popup->getBuyLivesButton()->isEnabled());
    EXPECT_EQ(popup->getGetGoldButton(), nullptr);
    tap(popup->getBuyLivesButton());
    EXPECT_EQ(profile->m_iLife, 8);
    EXPECT_EQ(profile->m_iGold, 5);
    EXPECT_TRUE(shown(popup));
    EXPECT_EQ(popup->getBuyLivesLabel()->getString(), "5 lives for 40 gold");
    popup->removeFromParent();

    // No room under the cap for five more: the offer is off.
    profile->m_iLife = 26;
    profile->m_iGold = 500;
    popup = open(false, &PopupLayer::AddTili);
    EXPECT_FALSE(popup->getBuyLivesButton()->isEnabled());
    tap(popup->getBuyLivesButton());
    EXPECT_EQ(profile->m_iLife, 26);
    EXPECT_EQ(profile->m_iGold, 500);

    // The other forms sell nothing.
    EXPECT_EQ(open(false, &PopupLayer::AddStep)->getBuyLivesButton(), nullptr);
    EXPECT_EQ(open(true)->getBuyLivesButton(), nullptr);
}

TEST_F(PopupLayerTest, ShortOfGoldTheLivesPopupLeadsToTheGoldAndComesAliveWithIt) {
    EManual* profile = EManual::getInstance();
    profile->m_iLife = 3;
    profile->m_iGold = 10;
    int goldAsked = 0;
    PopupLayer* popup = PopupLayer::create(false);
    ASSERT_NE(popup, nullptr);
    popup->setGetGold([&goldAsked] { ++goldAsked; });
    popup->AddTili();
    screen->addChild(popup);
    stepSeconds(0.5f);
    platform::Button* offer = popup->getBuyLivesButton();
    platform::Button* getGold = popup->getGetGoldButton();
    ASSERT_NE(getGold, nullptr);
    EXPECT_FALSE(offer->isEnabled());
    EXPECT_TRUE(getGold->isVisible());
    // Side by side in the lower third, apart.
    const platform::Rect offerBox = offer->getBoundingBox(), goldBox = getGold->getBoundingBox();
    EXPECT_LT(offerBox.getMaxX(), goldBox.getMinX());
    EXPECT_GE(offerBox.getMinX(), 0);
    EXPECT_LE(goldBox.getMaxX(), popup->getPanel()->getContentSize().width);
    tap(offer);
    EXPECT_EQ(goldAsked, 0);
    tap(getGold);
    EXPECT_EQ(goldAsked, 1);
    EXPECT_TRUE(shown(popup)) << "the popup waits under the shop";

    // Back with gold, the offer is live again and buys.
    profile->m_iGold = 40;
    stepSeconds(0.2f);
    EXPECT_TRUE(offer->isEnabled());
    EXPECT_FALSE(getGold->isVisible());
    EXPECT_EQ(offer->getPosition(), Vec2(225, 46));
    tap(offer);
    EXPECT_EQ(profile->m_iLife, 8);
    EXPECT_EQ(profile->m_iGold, 0);
    EXPECT_FALSE(shown(popup));
}

// The twinkling sparkles are decoration: in every form they stay off the words, the pictures
// and the buttons, or a player reads "No" or a count through a flash.
TEST_F(PopupLayerTest, SparklesStayClearOfEveryFormsWordsAndButtons) {
    EManual* profile = EManual::getInstance();
    profile->m_iLife = 3;
    EGameData::getInstance()->m_mapTarget = {{1, 12}, {2, 30}, {10, 3}, {1001, 7}};
    const struct {
        const char* form;
        std::function<void(PopupLayer*)> fill;
        bool confirmation;
        int gold;
    } forms[] = {
        {"leave the level", nullptr, true, 0},
        {"quit", [](PopupLayer* p) { p->setQuestion("Quit Starfall?", "Your progress stays saved."); }, true,
         0},
        {"lives, gold short", [](PopupLayer* p) { p->setGetGold([] {}), p->AddTili(); }, false, 0},
        {"lives, gold enough", [](PopupLayer* p) { p->AddTili(); }, false, 100},
        {"out of steps", [](PopupLayer* p) { p->AddStep(); }, false, 0},
        {"targets", [](PopupLayer* p) { p->AddPoint(); }, false, 0},
    };
    for (const auto& f : forms) {
        profile->m_iGold = f.gold;
        PopupLayer* popup = PopupLayer::create(f.confirmation);
        ASSERT_NE(popup, nullptr);
        if (f.fill) f.fill(popup);
        screen->addChild(popup);
        stepSeconds(0.5f);
        std::vector<platform::Node*> sparkles, content;
        for (platform::Node* child : popup->getPanel()->getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            const bool sparkle = sprite && sprite->getPictureName() == "messageBox_dian.png";
            if (child->isVisible()) (sparkle ? sparkles : content).push_back(child);
        }
        EXPECT_EQ(sparkles.size(), 4u) << f.form;
        for (platform::Node* sparkle : sparkles) {
            const platform::Rect box = sparkle->getBoundingBox();
            for (platform::Node* thing : content) {
                const platform::Rect other = thing->getBoundingBox();
                EXPECT_FALSE(box.intersectsRect(other))
                    << f.form << ": sparkle at " << sparkle->getPositionX() << "," << sparkle->getPositionY()
                    << " over the thing at " << other.origin.x << "," << other.origin.y << " size "
                    << other.size.width << "x" << other.size.height;
            }
        }
        popup->removeFromParent();
    }
}

TEST_F(PopupLayerTest, TheCountdownShowsTheTimeToTheNextLifeAndTicksEverySecond) {
    platform::Clock::setFake(kStartTime + 0.5);  // opened in the middle of a clock second
    setSecondsToNextLife(7 * 60 + 5);
    // Not through open: its half second would carry the clock from .5 to the next whole second and
    // turn the digit before the first check.
    PopupLayer* popup = PopupLayer::create(false);
    popup->AddTili();
    screen->addChild(popup);
    EXPECT_EQ(countdown(popup), (std::vector<std::string>{"addTiliNum_0.png", "addTiliNum_7.png",
                                                          "addTiliNum_0.png", "addTiliNum_5.png"}));
    // The digits of a pair are 10 apart, and the inner ones stand 9 to either side of the colon at
    // 172: 163 and 181.
    EXPECT_EQ(popup->getCountdownDigit(0)->getPosition(), Vec2(153, 158));
    EXPECT_EQ(popup->getCountdownDigit(1)->getPosition(), Vec2(163, 158));
    EXPECT_EQ(popup->getCountdownDigit(2)->getPosition(), Vec2(181, 158));
    EXPECT_EQ(popup->getCountdownDigit(3)->getPosition(), Vec2(191, 158));
    bool colon = false;
    for (platform::Node* child : popup->getPanel()->getChildren()) {
        auto* sprite = dynamic_cast<platform::Sprite*>(child);
        if (sprite && sprite->getPictureName() == "messageBox_fenhao.png") {
            // Stays false both when the colon is missing and when it stands elsewhere.
            colon = sprite->getPosition() == Vec2(172, 158);
        }
    }
    EXPECT_TRUE(colon) << "the colon between minutes and seconds";

    // The clock moves with the frames, from .5 to 1.5. That passes one whole second, so 7:05
    // becomes 7:04.
    stepSeconds(1.0f);
    EXPECT_EQ(countdown(popup), (std::vector<std::string>{"addTiliNum_0.png", "addTiliNum_7.png",
                                                          "addTiliNum_0.png", "addTiliNum_4.png"}));
}

TEST_F(PopupLayerTest, TheCountdownTurnsWithTheClockSecondAsTheMapsDoes) {
    // The map's countdown under the popup follows the clock within 0.1 s; a popup ticking once
    // a second from its opening would show a second more for most of every second.
    platform::Clock::setFake(kStartTime + 0.5);
    setSecondsToNextLife(7 * 60 + 5);
    PopupLayer* popup = PopupLayer::create(false);
    popup->AddTili();
    screen->addChild(popup);
    // The clock goes from .5 to 1.2 and passes a whole second after 0.5 s, so 7:04 is already due.
    // A timer counting from the opening would not have fired by 0.7 s.
    stepSeconds(0.7f);
    EXPECT_EQ(countdown(popup), (std::vector<std::string>{"addTiliNum_0.png", "addTiliNum_7.png",
                                                          "addTiliNum_0.png", "addTiliNum_4.png"}));
}

TEST_F(PopupLayerTest, TheCountdownStaysWithinWhatItCanShow) {
    struct Case {
        long seconds;
        std::vector<int> digits;
    } cases[] = {
        {0, {0, 0, 0, 0}},    {-1, {0, 0, 0, 0}},  // the life is due: never a negative time
        {-700, {0, 0, 0, 0}}, {59, {0, 0, 5, 9}},   {600, {1, 0, 0, 0}},
        {601, {1, 0, 0, 0}},  {5000, {1, 0, 0, 0}},  // never more than one full wait
    };
    PopupLayer* popup = open(false, &PopupLayer::AddTili);
    for (const Case& c : cases) {
        // One popup serves all the rows, since the countdown is worked out again from the profile
        // at each update. The result is held between 0 and 10:00: -700 shows 00:00, and both 601
        // and 5000 show 10:00.
        setSecondsToNextLife(c.seconds);
        // Called directly, so the digits are refreshed without stepping frames, which would move
        // the clock and change the remaining time.
        popup->update(1);
        std::vector<std::string> expected;
        for (int digit : c.digits) expected.push_back("addTiliNum_" + std::to_string(digit) + ".png");
        EXPECT_EQ(countdown(popup), expected) << c.seconds << " s";
        // The name alone could be set without a picture behind it; this checks that one was really
        // found.
        EXPECT_TRUE(popup->getCountdownDigit(0)->hasPicture());
    }
}

TEST_F(PopupLayerTest, OtherClosesEveryOpenPopupAlike) {
    PopupLayer* lives = open(false, &PopupLayer::AddTili);
    PopupLayer* steps = open(false, &PopupLayer::AddStep);
    PopupLayer* confirm = open(true);
    // The notice is delivered during this call: the popups are checked next with no frame in
    // between, which also means that they have not been destroyed yet.
    platform::NotificationCenter::getInstance().postNotification(notice::kOther);
    EXPECT_FALSE(shown(lives));
    EXPECT_FALSE(shown(steps));
    EXPECT_FALSE(shown(confirm));
    stepFrames(2);  // the popups are destroyed; their observers went with them
    EXPECT_EQ(platform::NotificationCenter::getInstance().observerCount(notice::kOther), 0);
    // Posting again with nobody listening must do no harm; an observer left behind would be called
    // on a destroyed popup.
    platform::NotificationCenter::getInstance().postNotification(notice::kOther);
}

TEST_F(PopupLayerTest, TheLivesPopupClosesOnItsCloseButton) {
    PopupLayer* popup = open(false, &PopupLayer::AddTili);
    // The button is found by tag, and its position is checked separately.
    platform::Node* close = popup->getPanel()->getChildByTag(10);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), Vec2(410, 200));
    tap(close);
    EXPECT_FALSE(shown(popup));
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
    stepSeconds(2);  // its countdown is gone with it
}

TEST_F(PopupLayerTest, TheFreeStepsOfferAsksForTheVideoAndStaysOpen) {
    PopupLayer* popup = open(false, &PopupLayer::AddStep);
    platform::Button* video = buttonAt(popup, Vec2(340, 55));
    ASSERT_NE(video, nullptr);
    EXPECT_FLOAT_EQ(video->getScaleX(), 0.7f);
    tap(video);
    // The request is the sole effect of the tap. The popup stays because it closes when the steps
    // are granted, not when the video is asked for.
    EXPECT_EQ(m_host->calls, std::vector<std::string>{"Advertisement(6)"});
    EXPECT_TRUE(shown(popup));
    EXPECT_EQ(audio().count("playEffect"), 0) << "no click for the video";
}

TEST_F(PopupLayerTest, TheFreeStepsOfferAsksForOneVideoHoweverOftenItIsTapped) {
    // The desktop host leaves the offer on screen while its video "plays"; each request would
    // be paid with five more steps.
    PopupLayer* popup = open(false, &PopupLayer::AddStep);
    platform::Button* video = buttonAt(popup, Vec2(340, 55));
    ASSERT_NE(video, nullptr);
    tap(video);
    // The second tap still lands on the button, as the offer has not closed, but it must not add a
    // second request.
    tap(video);
    EXPECT_EQ(m_host->calls, std::vector<std::string>{"Advertisement(6)"});
}

TEST_F(PopupLayerTest, TheGrantedStepsCloseTheOfferThroughTheProfile) {
    EGameData* run = EGameData::getInstance();
    run->setRunSteps(20);
    EManual::getInstance();  // the profile hears the host's callback
    // Held by reference because a frame runs after the reward closes the popup, and it is still
    // asked for its parent.
    platform::RefPtr<PopupLayer> popup = open(false, &PopupLayer::AddStep);
    // Stands in for the host reporting a finished video; no button is tapped here.
    Advertisement::rewardCallback(EManual::kRewardSteps);
    stepFrames(1);
    // The counter holds steps used, so a reward lowers it: 20 - 5 = 15 leaves the player five
    // more.
    EXPECT_EQ(run->getRunSteps(), 15);
    EXPECT_FALSE(shown(popup.get()));
}

TEST_F(PopupLayerTest, GivingUpShowsTheFailedScreenOverTheDimmedPopup) {
    PopupLayer* popup = open(false, &PopupLayer::AddStep);
    platform::Button* giveUp = buttonAt(popup, Vec2(410, 200));
    ASSERT_NE(giveUp, nullptr);
    tap(giveUp);
    EXPECT_TRUE(shown(popup)) << "it stays under the failed screen";
    // Only the panel is hidden. Hiding the popup itself would also hide the failed screen and the
    // dim layer, which are its children.
    EXPECT_FALSE(popup->getPanel()->isVisible());
    UIFail* fail = nullptr;
    platform::LayerColor* dim = nullptr;
    for (platform::Node* child : popup->getChildren()) {
        if (auto* screenFail = dynamic_cast<UIFail*>(child)) fail = screenFail;
        if (auto* layer = dynamic_cast<platform::LayerColor*>(child)) dim = layer;
    }
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(fail->isVisible());
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->isVisible());
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
}

TEST_F(PopupLayerTest, YesCallsTheCallbackThenClosesAndNoOnlyCloses) {
    struct Case {
        int tag;
        int calls;
    } cases[] = {{1, 1}, {2, 0}};
    for (const Case& c : cases) {
        PopupLayer* popup = open(true);
        std::vector<std::string> order;
        // The callback notes the sender's tag and whether the popup is still on the screen at that
        // moment. This fixes the order: the callback runs first and can still use the popup, then
        // the popup closes.
        popup->setCallbackFunc(screen, [&](platform::Node* sender) {
            order.push_back("callback from " + std::to_string(sender->getTag()));
            order.push_back(shown(popup) ? "popup still open" : "popup already closed");
        });
        platform::Node* button = popup->getPanel()->getChildByTag(c.tag);
        ASSERT_NE(button, nullptr);
        tap(button);
        EXPECT_FALSE(shown(popup)) << "tag " << c.tag;
        if (c.calls) {
            EXPECT_EQ(order, (std::vector<std::string>{"callback from 1", "popup still open"}));
        } else {
            // For no, the callback must not run at all, although one is set.
            EXPECT_TRUE(order.empty());
        }
    }
    // Counted over both rounds: one click for yes and one for no.
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 2);
}

TEST_F(PopupLayerTest, TheConfirmationShowsItsPictureBetweenYesAndNo) {
    PopupLayer* popup = open(true);
    platform::Node* yes = popup->getPanel()->getChildByTag(1);
    platform::Node* no = popup->getPanel()->getChildByTag(2);
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    // The two buttons stand evenly around x 220, since (120 + 320) / 2 = 220.
    EXPECT_EQ(yes->getPosition(), Vec2(120, 55));
    EXPECT_EQ(no->getPosition(), Vec2(320, 55));
    std::vector<std::string> pictures;
    for (platform::Node* child : popup->getPanel()->getChildren()) {
        if (auto* sprite = dynamic_cast<platform::Sprite*>(child))
            pictures.push_back(sprite->getPictureName());
    }
    // Names are searched for instead of comparing the whole list, because the panel holds other
    // sprites too, such as its sparkles.
    for (const char* name : {"messageBos_yes.png", "messageBos_no.png", "livePoint.png"}) {
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), name), pictures.end()) << name;
    }
}

TEST_F(PopupLayerTest, SparklesPulseOneAfterAnother) {
    PopupLayer* popup = open(false);
    std::vector<platform::Sprite*> sparkles;
    for (platform::Node* child : popup->getPanel()->getChildren()) {
        auto* sprite = dynamic_cast<platform::Sprite*>(child);
        if (sprite && sprite->getPictureName() == "messageBox_dian.png") sparkles.push_back(sprite);
    }
    // Asserted before indexing, since the checks below read the first and the last of the four.
    ASSERT_EQ(sparkles.size(), 4u);
    // 0.5 s after opening: the first has faded to 200 in its 0.5 s; the last starts at 0.6 s.
    EXPECT_NEAR(sparkles[0]->getOpacity(), 200, 3);
    EXPECT_EQ(sparkles[3]->getOpacity(), 255);
    stepSeconds(0.7f);  // 1.2 s: the first has faded out and starts over
    EXPECT_LT(sparkles[0]->getOpacity(), 20);
    // The last sparkle began at 0.6 s and is 0.6 s into its own pulse, so it must have left full
    // opacity by now.
    EXPECT_LT(sparkles[3]->getOpacity(), 255);
}

}  // namespace
