// The current host bridge: none until a host installs one.
#include <memory>
#include <string>

#include "platform/host/HostBridge.h"
#include "support/PlatformTest.h"

namespace {

using platform::Host;
using platform::HostBridge;
using platform::HostObject;

const char* const kClass = "org/example/Bridge";

// A bridge with one static method, "ping" "()V".
class PingBridge final : public HostBridge {
public:
    // The class name is ignored. In JNI notation "()V" means no arguments and no result, so the
    // same method name with another signature is reported as absent.
    bool hasStaticMethod(const std::string&, const std::string& method,
                         const std::string& signature) override {
        return method == "ping" && signature == "()V";
    }
    bool callStaticVoid(const std::string&, const std::string& method) override { return method == "ping"; }
    bool callStaticVoidInt(const std::string&, const std::string&, int) override { return false; }
    HostObject callStaticObject(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    bool callVoidMethod(HostObject, const std::string&) override { return false; }
    void releaseObject(HostObject) override {}
};

TEST(HostBridge, WithoutAHostNothingExists) {
    // Installing null hands back the previous bridge, which is kept so that it can be put back at
    // the end. Host::bridge() still returns a usable object, whose calls report failure or null,
    // so callers need no null check of their own.
    std::unique_ptr<HostBridge> before = Host::set(nullptr);
    HostBridge& host = Host::bridge();
    EXPECT_FALSE(host.hasStaticMethod(kClass, "ping", "()V"));
    EXPECT_FALSE(host.callStaticVoidInt(kClass, "ping", 1));
    EXPECT_FALSE(host.callStaticVoid(kClass, "ping"));
    EXPECT_EQ(host.callStaticObject(kClass, "activity", "()Ljava/lang/Object;"), nullptr);
    EXPECT_FALSE(host.callVoidMethod(nullptr, "open"));
    Host::set(std::move(before));
}

TEST(HostBridge, SetInstallsTheCurrentBridge) {
    auto ping = std::make_unique<PingBridge>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
    PingBridge* installed = ping.get();
    std::unique_ptr<HostBridge> before = Host::set(std::move(ping));
    EXPECT_EQ(&Host::bridge(), installed);
    EXPECT_TRUE(Host::bridge().hasStaticMethod(kClass, "ping", "()V"));
    // Restoring the earlier bridge returns ownership of the installed one, which is then destroyed
    // with this local at the end of the test.
    std::unique_ptr<HostBridge> back = Host::set(std::move(before));
    EXPECT_EQ(back.get(), installed);
}

}  // namespace
