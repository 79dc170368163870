#pragma once
// Calls into the host activity. The host has a bridge class with static methods, looked
// up by class name, method name and JNI signature; one of them may hand back a host object
// whose instance methods can be called. Every call reports whether the method existed.
//
// Implementations: JniHostBridge (a real JavaVM, platform/host/jni) and DesktopHostBridge
// (answers the same names in-process). The process has one current bridge.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An opaque reference to a host object (a global JNI reference on the JVM).
using HostObject = void*;

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool hasStaticMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) = 0;
    // Signature "()V".
    virtual bool callStaticVoid(const std::string& className, const std::string& method) = 0;
    // Signature "(I)V".
    virtual bool callStaticVoidInt(const std::string& className, const std::string& method, int value) = 0;
    // Signature "()Ljava/lang/Object;" (or another object type); null when missing.
    virtual HostObject callStaticObject(const std::string& className, const std::string& method,
                                        const std::string& signature) = 0;
    // Instance method with signature "()V" on an object from callStaticObject.
    virtual bool callVoidMethod(HostObject object, const std::string& method) = 0;
    virtual void releaseObject(HostObject object) = 0;
};

// The current bridge. Until a host installs one (and after set(nullptr)) it is a bridge
// where nothing exists: every lookup and call answers false or null.
class Host final {
public:
    static HostBridge& bridge();
    // Installs a bridge (null: the absent one) and returns the previous one.
    static std::unique_ptr<HostBridge> set(std::unique_ptr<HostBridge> bridge);
};

// Answers the game's bridge methods in-process: logs ads and analytics, and for a
// rewarded video waits `rewardDelaySeconds` of frame time and then calls the reward
// handler with the code (so the free-gold and free-steps offers work). "onExit" asks the
// director to end. Unknown methods do not exist.
class DesktopHostBridge final : public HostBridge {
public:
    using RewardHandler = void (*)(int code);
    // `rewardHandler` is the game's inbound reward entry point.
    explicit DesktopHostBridge(RewardHandler rewardHandler, float rewardDelaySeconds = 1.0f);
    ~DesktopHostBridge() override;

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& className, const std::string& method) override;
    bool callStaticVoidInt(const std::string& className, const std::string& method, int value) override;
    HostObject callStaticObject(const std::string& className, const std::string& method,
                                const std::string& signature) override;
    bool callVoidMethod(HostObject object, const std::string& method) override;
    void releaseObject(HostObject object) override;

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

}  // namespace platform
