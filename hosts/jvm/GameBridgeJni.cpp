// The native side of the host's bridge class org.starfall.GameBridge.
#include "hosts/jvm/GameBridgeJni.h"

#include <memory>

#include "bridge/Advertisement.h"
#include "bridge/HostCall.h"
#include "platform/host/HostBridge.h"
#include "platform/host/jni/JniHostBridge.h"

void installJniHostBridge(JavaVM* vm) {
    platform::Host::set(std::make_unique<platform::JniHostBridge>(vm));
    platform::Host::bridge().hasStaticMethod(kHostBridgeClass, "onExit", "()V");
}

// The host's rewarded-video result; the host may call it from any of its threads.
extern "C" JNIEXPORT void JNICALL Java_org_starfall_GameBridge_onReward(JNIEnv*, jclass, jint code) {
    Advertisement::rewardCallback(static_cast<int>(code));
}
