/*
 * Forwards advertisement and exit requests to static methods of the host's bridge class, and
 * brings reward results back the other way. Outbound calls first look the method up by name and
 * signature, so an absent one ends in a log line and the game carries on. The banner is opened on
 * the activity object instead, which has to be fetched first. Inbound codes travel as a notice to
 * EManual::switchStateChanged, which pays out the reward.
 */
#include "bridge/Advertisement.h"

#include <new>

#include "base/ECreate.h"
#include "base/Notices.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/host/HostBridge.h"

Advertisement* Advertisement::s_Instance = nullptr;

namespace {

// A missing method is logged under the host method's name; a method that exists but fails
// (the host threw) is logged apart, so the log does not claim a present method is missing.
void callVoidInt(const char* method, int value, const char* missingText) {
    platform::HostBridge& host = platform::Host::bridge();
    if (!host.hasStaticMethod(kHostBridgeClass, method, "(I)V")) {
        platform::logError("%s", missingText);
        return;
    }
    if (!host.callStaticVoidInt(kHostBridgeClass, method, value))
        platform::logError("host call %s(%d) failed", method, value);
}

void callVoid(const char* method, const char* missingText) {
    platform::HostBridge& host = platform::Host::bridge();
    if (!host.hasStaticMethod(kHostBridgeClass, method, "()V")) {
        platform::logError("%s", missingText);
        return;
    }
    if (!host.callStaticVoid(kHostBridgeClass, method)) platform::logError("host call %s() failed", method);
}

}  // namespace

Advertisement* Advertisement::sharedAdvertisement() {
    return eSingleton(s_Instance, "Advertisement", "sharedAdvertisement",
                      [] { return new (std::nothrow) Advertisement(); });
}

void Advertisement::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

void Advertisement::OpenFullScreen(int kind) {
    platform::logDebug("OpenFullScreen");
    callVoidInt("Advertisement", kind, "Advertisement函数不存在");
}

void Advertisement::OpenBanner() {
    platform::logDebug("OpenBanner");
    platform::HostBridge& host = platform::Host::bridge();
    // JNI signature for a method without arguments that returns an Object; the lookup and the call
    // must use the same one.
    const char* activitySignature = "()Ljava/lang/Object;";
    if (!host.hasStaticMethod(kHostBridgeClass, "getJavaActivity", activitySignature)) {
        platform::logError("openBanner函数不存在");
        return;
    }
    platform::HostObject activity =
        host.callStaticObject(kHostBridgeClass, "getJavaActivity", activitySignature);
    if (!activity) {
        platform::logError("openBanner函数不存在");
        return;
    }
    if (!host.callVoidMethod(activity, "openBanner")) platform::logError("openBanner函数不存在");
    // Reached whether or not openBanner succeeded, so the activity reference is given back on both
    // paths. The early returns above hold no object.
    host.releaseObject(activity);
}

void Advertisement::CloseBanner() {
    platform::logDebug("CloseBanner");
    callVoid("closeBanner", "closeBanner函数不存在");
}

void Advertisement::ExitGame() {
    platform::logDebug("onExit");
    callVoid("onExit", "onExit函数不存在");
}

// The lambda copies the plain int, so nothing refers to this call's stack after it returns, and
// the counted Integer is made only when the lambda runs.
void Advertisement::rewardCallback(int code) {
    platform::log("Callback:%d", code);
    // The host may call from any of its threads; the profile hears it on the frame thread.
    platform::NotificationCenter::getInstance().postFromAnyThread(
        notice::kHostCallBack, [code]() -> platform::Ref* { return platform::Integer::create(code); });
}
