#include "bridge/Advertisement.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameSingletons.h"
#include "base/Notices.h"
#include "bridge/HostCall.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/host/HostBridge.h"
#include "support/PlatformTest.h"

namespace {

// A host whose bridge class has every method except those named in `missing`; it records
// each call as "method(arg)" and counts the activity objects it hands out and gets back.
class FakeHost final : public platform::HostBridge {
public:
    explicit FakeHost(std::set<std::string> missing) : m_missing(std::move(missing)) {}

    // The gate for all static calls below. Class, name and signature must match together, so a
    // call with the wrong signature is refused just like one to a missing method.
    bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) override {
        return cls == kHostBridgeClass && has(method) && sig == signatureOf(method);
    }
    bool callStaticVoid(const std::string& cls, const std::string& method) override {
        // A refused call returns false and is not recorded, so calls lists only what reached the
        // host.
        if (!hasStaticMethod(cls, method, "()V")) return false;
        calls.push_back(method + "()");
        return true;
    }
    bool callStaticVoidInt(const std::string& cls, const std::string& method, int value) override {
        if (!hasStaticMethod(cls, method, "(I)V")) return false;
        calls.push_back(method + "(" + std::to_string(value) + ")");
        return true;
    }
    platform::HostObject callStaticObject(const std::string& cls, const std::string& method,
                                          const std::string& sig) override {
        if (!hasStaticMethod(cls, method, sig)) return nullptr;
        calls.push_back(method + "()");
        // Each object handed out is counted, because the caller has to give it back through
        // releaseObject. The address of m_activity serves only as an identity.
        ++objectsGiven;
        return &m_activity;
    }
    bool callVoidMethod(platform::HostObject object, const std::string& method) override {
        // No signature is passed here, so the checks are that the object is the one handed out
        // above and that the method is not listed as missing.
        if (object != &m_activity || !has(method)) return false;
        calls.push_back("activity." + method + "()");
        return true;
    }
    void releaseObject(platform::HostObject object) override {
        if (object == &m_activity) ++objectsReleased;
    }

    std::vector<std::string> calls;
    int objectsGiven = 0;
    int objectsReleased = 0;

private:
    // A name that is not listed counts as present. For static calls, signatureOf then decides
    // whether the call fits.
    bool has(const std::string& method) const { return m_missing.count(method) == 0; }
    // Another host method that takes an int has to be added here, or callStaticVoidInt will refuse
    // it, since unknown names get the signature without arguments.
    static std::string signatureOf(const std::string& method) {
        if (method == "Advertisement" || method == "SelectLevel" || method == "SuccessLevel") return "(I)V";
        if (method == "getJavaActivity") return "()Ljava/lang/Object;";
        return "()V";
    }
    std::set<std::string> m_missing;
    int m_activity = 0;
};

class AdvertisementTest : public testing_support::PlatformTest {
protected:
    void TearDown() override {
        platform::Host::set(nullptr);
        destroyGameSingletons();
        PlatformTest::TearDown();
    }
    FakeHost& installHost(std::set<std::string> missing = {}) {
        auto host = std::make_unique<FakeHost>(std::move(missing));
        // The reference is taken before the move, because host is null afterwards. The object then
        // belongs to Host, so the reference must not be used once another host is set.
        FakeHost& installed = *host;
        platform::Host::set(std::move(host));
        return installed;
    }
};

struct BridgeCase {
    const char* name;
    std::function<void()> call;
    std::set<std::string> missing;
    std::vector<std::string> expectedCalls;
    const char* expectedError;  // null: none
};

TEST_F(AdvertisementTest, EachCallReachesItsHostMethodOrLogsThatItIsMissing) {
    auto ad = [] { return Advertisement::sharedAdvertisement(); };
    auto data = [] { return TalkingData::sharedTalkingData(); };
    // A banner takes two steps: fetch the activity, then call openBanner on it. Without the first
    // nothing is recorded, without the second only getJavaActivity() is, and both log the same
    // error. Levels are sent counted from 1, so SelectLevel(0) arrives as 1 and SuccessLevel(4) as
    // 5.
    const BridgeCase cases[] = {
        {"full screen", [&] { ad()->OpenFullScreen(3); }, {}, {"Advertisement(3)"}, nullptr},
        {"full screen, missing",
         [&] { ad()->OpenFullScreen(3); },
         {"Advertisement"},
         {},
         "Advertisement函数不存在"},
        {"banner", [&] { ad()->OpenBanner(); }, {}, {"getJavaActivity()", "activity.openBanner()"}, nullptr},
        {"banner, no activity", [&] { ad()->OpenBanner(); }, {"getJavaActivity"}, {}, "openBanner函数不存在"},
        {"banner, activity without it",
         [&] { ad()->OpenBanner(); },
         {"openBanner"},
         {"getJavaActivity()"},
         "openBanner函数不存在"},
        {"close banner", [&] { ad()->CloseBanner(); }, {}, {"closeBanner()"}, nullptr},
        {"close banner, missing", [&] { ad()->CloseBanner(); }, {"closeBanner"}, {}, "closeBanner函数不存在"},
        {"exit", [&] { ad()->ExitGame(); }, {}, {"onExit()"}, nullptr},
        {"exit, missing", [&] { ad()->ExitGame(); }, {"onExit"}, {}, "onExit函数不存在"},
        {"first level selected", [&] { data()->SelectLevel(0); }, {}, {"SelectLevel(1)"}, nullptr},
        {"select, missing", [&] { data()->SelectLevel(0); }, {"SelectLevel"}, {}, "SelectLevel函数不存在"},
        {"level 5 passed", [&] { data()->SuccessLevel(4); }, {}, {"SuccessLevel(5)"}, nullptr},
        {"success, missing",
         [&] { data()->SuccessLevel(4); },
         {"SuccessLevel"},
         {},
         "SuccessLevel函数不存在"},
    };
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh host, so the recorded calls and the object counters start from
        // nothing.
        FakeHost& host = installHost(c.missing);
        platform::LogCapture log;
        c.call();
        EXPECT_EQ(host.calls, c.expectedCalls);
        // This holds for failed calls too. When the activity lacks openBanner, 1 object was given
        // out and 1 must still come back.
        EXPECT_EQ(host.objectsReleased, host.objectsGiven);
        if (c.expectedError) {
            EXPECT_EQ(log.count(c.expectedError, platform::LogLevel::Error), 1);
        } else {
            EXPECT_EQ(log.count("", platform::LogLevel::Error), 0);
        }
    }
}

TEST_F(AdvertisementTest, AdvertisementCallsLogTheirNameFirst) {
    installHost();
    platform::LogCapture log;
    Advertisement::sharedAdvertisement()->OpenFullScreen(1);
    Advertisement::sharedAdvertisement()->OpenBanner();
    Advertisement::sharedAdvertisement()->CloseBanner();
    EXPECT_EQ(log.count("OpenFullScreen"), 1);
    EXPECT_EQ(log.count("OpenBanner"), 1);
    EXPECT_EQ(log.count("CloseBanner"), 1);
}

// Records notices in m_posted in the order they are posted, so the tests can check both when a
// reward goes out and what follows it.
class AdvertisementRewardTest : public AdvertisementTest {
protected:
    void SetUp() override {
        AdvertisementTest::SetUp();
        auto& centre = platform::NotificationCenter::getInstance();
        centre.addObserver(this, notice::kHostCallBack, [this](platform::Ref* object) {
            // The code travels as an Integer object. Anything else, null included, is recorded as
            // CallBack(?) and fails the comparison.
            auto* code = dynamic_cast<platform::Integer*>(object);
            m_posted.push_back("CallBack(" + (code ? std::to_string(code->getValue()) : "?") + ")");
        });
        for (const char* name : {notice::kAddRunStep, notice::kOther}) {
            // The lambda runs long after the loop has moved on, so each observer keeps its own
            // copy of the name.
            std::string recorded = name;
            centre.addObserver(this, name,
                               [this, recorded](platform::Ref*) { m_posted.push_back(recorded); });
        }
    }
    // Joins before returning, so the callback has finished when the test goes on, and two calls in
    // a row arrive in a fixed order.
    static void rewardFromHostThread(int code) {
        std::thread host([code] { Advertisement::rewardCallback(code); });
        host.join();
    }
    std::vector<std::string> m_posted;
};

TEST_F(AdvertisementRewardTest, ARewardFromAHostThreadIsPostedOnTheNextFrame) {
    platform::LogCapture log;
    rewardFromHostThread(103);
    // The message is logged before any frame has run, while the notice itself waits for
    // stepFrames.
    EXPECT_EQ(log.count("Callback:103"), 1);
    EXPECT_TRUE(m_posted.empty());
    stepFrames(1);
    EXPECT_EQ(m_posted, (std::vector<std::string>{"CallBack(103)"}));
    stepFrames(1);
    // Still one entry: a second frame doesn't post the same reward again.
    EXPECT_EQ(m_posted.size(), 1u);
}

TEST_F(AdvertisementRewardTest, RewardsReachTheProfileThroughTheFrameLoop) {
    EManual* profile = EManual::getInstance();
    EGameData::getInstance()->setRunSteps(12);
    int gold = profile->m_iGold;

    rewardFromHostThread(103);
    rewardFromHostThread(302);
    // No frame has run yet, so neither reward may have touched the gold or the steps.
    EXPECT_EQ(profile->m_iGold, gold);
    EXPECT_EQ(EGameData::getInstance()->getRunSteps(), 12);
    stepFrames(1);

    // One frame handles both codes. Together they add 150 gold and lower the run steps by 5, from
    // 12 to 7.
    EXPECT_EQ(profile->m_iGold, gold + 150);
    EXPECT_EQ(EGameData::getInstance()->getRunSteps(), 7);
    // Both codes come first, in the order they arrived, and the two follow-up notices after them.
    EXPECT_EQ(m_posted, (std::vector<std::string>{"CallBack(103)", "CallBack(302)", notice::kAddRunStep,
                                                  notice::kOther}));
}

}  // namespace
