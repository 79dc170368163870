#pragma once
// A host whose bridge class has every method the game calls; it records each call as
// "Method(arg)" ("Advertisement(3)", "SuccessLevel(1)") so a test can see what was asked of
// the host.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostBridge.h"

namespace testing_support {

class RecordingHost final : public platform::HostBridge {
public:
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override { return true; }
    bool callStaticVoid(const std::string&, const std::string& method) override {
        calls.push_back(method + "()");
        return true;
    }
    bool callStaticVoidInt(const std::string&, const std::string& method, int value) override {
        calls.push_back(method + "(" + std::to_string(value) + ")");
        return true;
    }
    platform::HostObject callStaticObject(const std::string&, const std::string& method,
                                          const std::string&) override {
        calls.push_back(method + "()");
        return &m_activity;
    }
    bool callVoidMethod(platform::HostObject, const std::string& method) override {
        calls.push_back("activity." + method + "()");
        return true;
    }
    void releaseObject(platform::HostObject) override {}

    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;

private:
    int m_activity = 0;
};

// A fresh recording host made the game's host; the platform owns it, the caller reads it.
inline RecordingHost* installRecordingHost() {
    auto host = std::make_unique<RecordingHost>();
    RecordingHost* recording = host.get();
    platform::Host::set(std::move(host));
    return recording;
}

}  // namespace testing_support
