#include "hosts/common/DesktopHostBridge.h"

#include <map>
#include <memory>

#include "hosts/common/VideoCard.h"
#include "platform/app/Director.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"

namespace desktop {

using platform::Director;
using platform::HostObject;
using platform::log;

namespace {

struct KnownMethod {
    const char* name;
    const char* signature;
};

// The bridge class's static methods the game calls, on whatever class name it uses.
const KnownMethod kStaticMethods[] = {
    {"Advertisement", "(I)V"}, {"getJavaActivity", "()Ljava/lang/Object;"},
    {"closeBanner", "()V"},    {"SelectLevel", "(I)V"},
    {"SuccessLevel", "(I)V"},  {"onExit", "()V"},
};

bool isKnown(const std::string& method, const std::string& signature) {
    for (const KnownMethod& known : kStaticMethods) {
        if (method == known.name && signature == known.signature) return true;
    }
    return false;
}

}  // namespace

struct DesktopHostBridge::Impl {
    RewardHandler rewardHandler;
    float rewardDelaySeconds;
    // Rewarded advertisement code → the code the reward comes back with.
    std::map<int, int> rewards;
    unsigned pendingRewards = 0;
    // The activity object handed out by "getJavaActivity"; only its address matters.
    int activity = 0;
    // Pending rewards hold a weak reference: a bridge replaced before its video "ends"
    // pays nothing, and the scheduler never needs to reach the bridge itself.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

DesktopHostBridge::DesktopHostBridge(RewardHandler rewardHandler, float rewardDelaySeconds)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->rewardHandler = rewardHandler;
    m_impl->rewardDelaySeconds = rewardDelaySeconds;
}

DesktopHostBridge::~DesktopHostBridge() = default;

bool DesktopHostBridge::hasStaticMethod(const std::string&, const std::string& method,
                                        const std::string& signature) {
    return isKnown(method, signature);
}

bool DesktopHostBridge::callStaticVoid(const std::string&, const std::string& method) {
    if (!isKnown(method, "()V")) return false;
    m_received.push_back(method + "()");
    platform::logDebug("host: %s()", method.c_str());
    if (method == "onExit") Director::getInstance().end();
    return true;
}

bool DesktopHostBridge::callStaticVoidInt(const std::string&, const std::string& method, int value) {
    if (!isKnown(method, "(I)V")) return false;
    m_received.push_back(method + "(" + std::to_string(value) + ")");
    platform::logDebug("host: %s(%d)", method.c_str(), value);
    if (method != "Advertisement") return true;

    auto reward = m_impl->rewards.find(value);
    if (reward == m_impl->rewards.end() || !m_impl->rewardHandler) return true;
    // The player watches the stand-in video, a card over the running scene, for as long as a
    // phone's would play; then it goes and the reward arrives, on the frame thread.
    RewardHandler handler = m_impl->rewardHandler;
    int code = reward->second;
    std::weak_ptr<int> alive = m_impl->alive;
    platform::RefPtr<VideoCard> card;
    if (platform::Scene* scene = Director::getInstance().getRunningScene()) {
        card = VideoCard::create(m_impl->rewardDelaySeconds);
        if (card) scene->addChild(card.get());
    }
    std::string key = "DesktopHostBridge.reward." + std::to_string(++m_impl->pendingRewards);
    Director::getInstance().getScheduler().scheduleOnce(
        [handler, code, alive, card](float) {
            if (card) card->removeFromParent();
            if (alive.expired()) return;
            log("host: rewarded video %d watched", code);
            handler(code);
        },
        m_impl->alive.get(), m_impl->rewardDelaySeconds, key);
    return true;
}

HostObject DesktopHostBridge::callStaticObject(const std::string&, const std::string& method,
                                               const std::string& signature) {
    if (method != "getJavaActivity" || !isKnown(method, signature)) return nullptr;
    m_received.push_back(method + "()");
    platform::logDebug("host: %s()", method.c_str());
    return &m_impl->activity;
}

bool DesktopHostBridge::callVoidMethod(HostObject object, const std::string& method) {
    if (object != &m_impl->activity || method != "openBanner") return false;
    m_received.push_back(method + "()");
    platform::logDebug("host: %s()", method.c_str());
    return true;
}

void DesktopHostBridge::releaseObject(HostObject) {}

void DesktopHostBridge::setRewardedCodes(std::initializer_list<int> codes) {
    m_impl->rewards.clear();
    for (int code : codes) m_impl->rewards[code] = code;
}

void DesktopHostBridge::setRewards(std::initializer_list<std::pair<int, int>> advertisementAndReward) {
    m_impl->rewards.clear();
    for (const auto& [advertisement, reward] : advertisementAndReward)
        m_impl->rewards[advertisement] = reward;
}

}  // namespace desktop
