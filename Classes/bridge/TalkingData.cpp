/*
 * Reports level events to the host's bridge class. Both events share sendLevel, which checks that
 * the method exists before calling it and logs a missing or failed one without telling the caller.
 */
#include "bridge/TalkingData.h"

#include <new>

#include "base/ECreate.h"
#include "bridge/Advertisement.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"

TalkingData* TalkingData::s_Instance = nullptr;

namespace {

void sendLevel(const char* method, int level, const char* missingText) {
    platform::HostBridge& host = platform::Host::bridge();
    if (!host.hasStaticMethod(kHostBridgeClass, method, "(I)V")) {
        platform::logError("%s", missingText);
        return;
    }
    // The host counts levels from 1.
    if (!host.callStaticVoidInt(kHostBridgeClass, method, level + 1))
        platform::logError("host call %s(%d) failed", method, level + 1);
}

}  // namespace

TalkingData* TalkingData::sharedTalkingData() {
    return eSingleton(s_Instance, "TalkingData", "sharedTalkingData",
                      [] { return new (std::nothrow) TalkingData(); });
}

void TalkingData::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

// Pass the game's own 0-based level: sendLevel adds the 1, so level 0 reaches the host as 1 and a
// caller that adds it too would be one off.
void TalkingData::SelectLevel(int level) { sendLevel("SelectLevel", level, "SelectLevel函数不存在"); }

void TalkingData::SuccessLevel(int level) { sendLevel("SuccessLevel", level, "SuccessLevel函数不存在"); }
