// The desktop host's bridge: the game's bridge methods answered in-process.
#include "hosts/common/DesktopHostBridge.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/VideoCard.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/scene/Button.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"

namespace {

using desktop::DesktopHostBridge;

// The class name plays no part in the answers: KnowsTheGameMethodsByNameAndSignature gets the same
// results for "any/Other".
const char* const kClass = "org/starfall/GameBridge";

// One list serves the whole process, so codes paid in one test would still be there in the next if
// SetUp did not clear it.
std::vector<int>& rewardsPaid() {
    static std::vector<int> paid;
    return paid;
}

void payReward(int code) { rewardsPaid().push_back(code); }

class DesktopHostBridgeTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        rewardsPaid().clear();
    }
    // A member of the fixture, so each test gets a fresh bridge with an empty record, built before
    // SetUp runs. 1.0f is the reward delay in seconds: nothing is paid after 0.9 s, and the code
    // is there after 1.1 s.
    DesktopHostBridge host{&payReward, 1.0f};
};

TEST_F(DesktopHostBridgeTest, KnowsTheGameMethodsByNameAndSignature) {
    struct Case {
        const char* method;
        const char* signature;
        bool exists;
    } cases[] = {
        {"Advertisement", "(I)V", true},  {"getJavaActivity", "()Ljava/lang/Object;", true},
        {"closeBanner", "()V", true},     {"SelectLevel", "(I)V", true},
        {"SuccessLevel", "(I)V", true},   {"onExit", "()V", true},
        {"Advertisement", "()V", false},  {"closeBanner", "(I)V", false},
        {"openBanner", "()V", false},  // an instance method of the activity
        {"advertisement", "(I)V", false}, {"rate", "()V", false},
    };
    // Name and signature must match together, and case counts: "Advertisement" is known with (I)V
    // but not with ()V, and "advertisement" is not known at all.
    for (const Case& c : cases) {
        EXPECT_EQ(host.hasStaticMethod(kClass, c.method, c.signature), c.exists) << c.method << c.signature;
        EXPECT_EQ(host.hasStaticMethod("any/Other", c.method, c.signature), c.exists)
            << c.method << c.signature;
    }
}

TEST_F(DesktopHostBridgeTest, RecordsTheCallsItAnswers) {
    EXPECT_TRUE(host.callStaticVoidInt(kClass, "Advertisement", 3));
    EXPECT_TRUE(host.callStaticVoidInt(kClass, "SelectLevel", 1));
    EXPECT_TRUE(host.callStaticVoidInt(kClass, "SuccessLevel", 12));
    EXPECT_TRUE(host.callStaticVoid(kClass, "closeBanner"));
    platform::HostObject activity = host.callStaticObject(kClass, "getJavaActivity", "()Ljava/lang/Object;");
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(host.callVoidMethod(activity, "openBanner"));
    host.releaseObject(activity);

    // Refused calls return false or null and leave no trace in the record, which is why the
    // expected list below holds just the six accepted calls, in call order and with their
    // arguments.
    EXPECT_FALSE(host.callStaticVoidInt(kClass, "closeBanner", 1));
    EXPECT_FALSE(host.callStaticVoid(kClass, "Advertisement"));
    EXPECT_FALSE(host.callStaticVoid(kClass, "rate"));
    EXPECT_EQ(host.callStaticObject(kClass, "closeBanner", "()V"), nullptr);
    EXPECT_FALSE(host.callVoidMethod(activity, "closeBanner"));
    EXPECT_FALSE(host.callVoidMethod(nullptr, "openBanner"));

    std::vector<std::string> expected = {"Advertisement(3)", "SelectLevel(1)",    "SuccessLevel(12)",
                                         "closeBanner()",    "getJavaActivity()", "openBanner()"};
    EXPECT_EQ(host.received(), expected);
    // Of the game's methods, onExit is the one that asks the director to end; the calls above must
    // leave it running.
    EXPECT_FALSE(platform::Director::getInstance().isEndRequested());
}

TEST_F(DesktopHostBridgeTest, OnExitEndsTheDirector) {
    EXPECT_TRUE(host.callStaticVoid(kClass, "onExit"));
    EXPECT_TRUE(platform::Director::getInstance().isEndRequested());
    EXPECT_EQ(host.received(), std::vector<std::string>{"onExit()"});
}

TEST_F(DesktopHostBridgeTest, RewardedVideosPayOnAFrameAfterTheDelay) {
    // Code 3 is outside this set, so its call is answered but never pays.
    host.setRewardedCodes({5, 6});
    host.callStaticVoidInt(kClass, "Advertisement", 5);
    host.callStaticVoidInt(kClass, "Advertisement", 3);  // not rewarded
    EXPECT_TRUE(rewardsPaid().empty()) << "the reward must not arrive inside the call";
    stepSeconds(0.9f);
    EXPECT_TRUE(rewardsPaid().empty());
    stepSeconds(0.2f);
    EXPECT_EQ(rewardsPaid(), std::vector<int>{5});
    // Two calls with the same code are two rewards: they are not merged, so 6 arrives twice.
    host.callStaticVoidInt(kClass, "Advertisement", 6);
    host.callStaticVoidInt(kClass, "Advertisement", 6);
    stepSeconds(3.0f);
    EXPECT_EQ(rewardsPaid(), (std::vector<int>{5, 6, 6}));
}

TEST_F(DesktopHostBridgeTest, RewardsCanComeBackWithTheGamesOwnCode) {
    // Each pair maps the code of the call to the code that is paid, so Advertisement(5) pays 103
    // and Advertisement(6) pays 302.
    host.setRewards({{5, 103}, {6, 302}});
    host.callStaticVoidInt(kClass, "Advertisement", 6);
    host.callStaticVoidInt(kClass, "Advertisement", 5);
    stepSeconds(1.1f);
    std::vector<int> paid = rewardsPaid();
    // Both rewards fall due within the same step; sorting keeps the order of payment out of the
    // check.
    std::sort(paid.begin(), paid.end());
    EXPECT_EQ(paid, (std::vector<int>{103, 302}));
}

TEST_F(DesktopHostBridgeTest, ARewardedVideoIsACardOfFifteenSecondsThatNothingGetsPast) {
    // The game as the bridge finds it: a scene with a button and a key listener under the card.
    platform::RefPtr<platform::Scene> scene(platform::Scene::create());
    platform::Director& director = platform::Director::getInstance();
    director.runWithScene(scene.get());
    int presses = 0, keys = 0;
    platform::Button* under = platform::Button::create();
    under->setContentSize(platform::Size(640, 1136));
    under->setPosition(platform::Vec2(320, 568));
    under->setTouchEnabled(true);
    under->addTouchEventListener([&](platform::Ref*, platform::Button::TouchEventType type) {
        if (type == platform::Button::TouchEventType::ENDED) ++presses;
    });
    scene->addChild(under);
    platform::EventListenerKeyboard* listener = platform::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](int, platform::Event*) { ++keys; };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, under);
    stepFrames(1);

    DesktopHostBridge phoneLong(&payReward);  // as long as a phone's video, by default
    phoneLong.setRewards({{6, 302}});
    phoneLong.callStaticVoidInt(kClass, "Advertisement", 6);
    auto cards = [&] {
        std::vector<desktop::VideoCard*> found;
        for (platform::Node* child : scene->getChildren()) {
            if (auto* card = dynamic_cast<desktop::VideoCard*>(child)) found.push_back(card);
        }
        return found;
    };
    ASSERT_EQ(cards().size(), 1u);
    desktop::VideoCard* card = cards()[0];
    EXPECT_EQ(card->getContentSize(), director.getWinSize()) << "over the whole window";
    EXPECT_EQ(card->countdownText(), "15");
    stepSeconds(5.0f);
    EXPECT_EQ(card->countdownText(), "10") << "it counts the seconds down";

    director.getEventDispatcher().tap(platform::Vec2(320, 568));
    director.getEventDispatcher().tap(platform::Vec2(20, 20));
    director.getEventDispatcher().dispatchKey(8, true);
    director.getEventDispatcher().dispatchKey(8, false);
    EXPECT_EQ(presses, 0) << "no tap gets past the card";
    EXPECT_EQ(keys, 0) << "nor the back key";

    stepSeconds(9.8f);
    EXPECT_TRUE(rewardsPaid().empty()) << "nothing before the 15 s are over";
    EXPECT_EQ(cards().size(), 1u);
    stepSeconds(0.3f);
    EXPECT_EQ(rewardsPaid(), std::vector<int>{302});
    EXPECT_TRUE(cards().empty()) << "the card goes when the video has played";
    director.getEventDispatcher().tap(platform::Vec2(320, 568));
    EXPECT_EQ(presses, 1) << "the game hears the player again";
}

TEST_F(DesktopHostBridgeTest, AReplacedBridgePaysNoPendingReward) {
    auto shortLived = std::make_unique<DesktopHostBridge>(&payReward, 0.5f);
    shortLived->setRewardedCodes({5});
    shortLived->callStaticVoidInt(kClass, "Advertisement", 5);
    // The bridge goes while its reward is still pending. The step after it is twice the 0.5 s
    // delay, so a reward that outlived the bridge would show up in the list.
    shortLived.reset();
    stepSeconds(1.0f);
    EXPECT_TRUE(rewardsPaid().empty());
}

}  // namespace
