#include "bridge/TalkingData.h"

#include <new>

#include "base/ECreate.h"
#include "bridge/HostCall.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"

TalkingData* TalkingData::s_Instance = nullptr;

TalkingData* TalkingData::sharedTalkingData() {
    return eSingleton(s_Instance, "TalkingData", "sharedTalkingData",
                      [] { return new (std::nothrow) TalkingData(); });
}

void TalkingData::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

// The host counts levels from 1.
void TalkingData::SelectLevel(int level) {
    hostcall::voidInt("SelectLevel", level + 1, "SelectLevel函数不存在");
}

void TalkingData::SuccessLevel(int level) {
    hostcall::voidInt("SuccessLevel", level + 1, "SuccessLevel函数不存在");
}
