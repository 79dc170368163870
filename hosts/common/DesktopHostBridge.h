#pragma once
// The desktop host's bridge: the phone host's bridge class, played in-process.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostBridge.h"

namespace desktop {

// Answers the game's bridge methods in-process: logs ads and analytics, and for a rewarded
// video shows its stand-in (a VideoCard over the running scene, taking every touch and key)
// for `rewardDelaySeconds` of frame time, as long as a phone's advertisement plays, then
// removes it and calls the reward handler with the code (so the free-gold and free-steps
// offers work and cost a wait). "onExit" asks the director to end. Unknown methods do not
// exist.
class DesktopHostBridge final : public platform::HostBridge {
public:
    // How long a rewarded advertisement plays on a phone (VideoCard::kSeconds).
    static constexpr float kVideoSeconds = 15;
    using RewardHandler = void (*)(int code);
    // `rewardHandler` is the game's inbound reward entry point.
    explicit DesktopHostBridge(RewardHandler rewardHandler, float rewardDelaySeconds = kVideoSeconds);
    ~DesktopHostBridge() override;

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& className, const std::string& method) override;
    bool callStaticVoidInt(const std::string& className, const std::string& method, int value) override;
    platform::HostObject callStaticObject(const std::string& className, const std::string& method,
                                          const std::string& signature) override;
    bool callVoidMethod(platform::HostObject object, const std::string& method) override;
    void releaseObject(platform::HostObject object) override;

    // Which advertisement codes are rewarded videos (the reward comes back with the same code).
    void setRewardedCodes(std::initializer_list<int> codes);
    // Rewarded advertisement codes with the code each reward comes back with, for a game
    // whose host answers a video with a code of its own. Replaces setRewardedCodes.
    void setRewards(std::initializer_list<std::pair<int, int>> advertisementAndReward);
    // The calls received, as "Method(arg)" lines, for tests.
    const std::vector<std::string>& received() const { return m_received; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<std::string> m_received;
};

}  // namespace desktop
