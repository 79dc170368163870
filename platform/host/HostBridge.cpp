/*
 * Owns the one current bridge of the process and swaps it on request. The slot starts with a
 * bridge that refuses everything, and set() puts one back when given null, so callers of bridge()
 * need no null test.
 */
#include "platform/host/HostBridge.h"

namespace platform {

namespace {

// The bridge of a process without a host: no class, no method, no object.
class AbsentHostBridge final : public HostBridge {
public:
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool callStaticVoid(const std::string&, const std::string&) override { return false; }
    bool callStaticVoidInt(const std::string&, const std::string&, int) override { return false; }
    HostObject callStaticObject(const std::string&, const std::string&, const std::string&) override {
        return nullptr;
    }
    bool callVoidMethod(HostObject, const std::string&) override { return false; }
    void releaseObject(HostObject) override {}
};

std::unique_ptr<HostBridge>& current() {
    static std::unique_ptr<HostBridge> bridge = std::make_unique<AbsentHostBridge>();
    return bridge;
}

}  // namespace

HostBridge& Host::bridge() { return *current(); }

// Ownership of the previous bridge passes to the caller; references obtained earlier from bridge()
// stay valid only while it is kept.
std::unique_ptr<HostBridge> Host::set(std::unique_ptr<HostBridge> bridge) {
    std::unique_ptr<HostBridge> previous = std::move(current());
    current() = bridge ? std::move(bridge) : std::make_unique<AbsentHostBridge>();
    return previous;
}

}  // namespace platform
