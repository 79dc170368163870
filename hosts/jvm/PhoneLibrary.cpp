// The library the phone app loads: the bridge entry points and the game. The app's activity
// drives the frames; loading only connects the bridge.
#include <jni.h>

#include "hosts/jvm/GameBridgeJni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    installJniHostBridge(vm);
    return JNI_VERSION_1_6;
}
