// The native side of the host's bridge class org.starfall.GameBridge.
#include <jni.h>

#include "bridge/Advertisement.h"

// The host's rewarded-video result; the host may call it from any of its threads.
extern "C" JNIEXPORT void JNICALL Java_org_starfall_GameBridge_onReward(JNIEnv*, jclass, jint code) {
    Advertisement::rewardCallback(static_cast<int>(code));
}
