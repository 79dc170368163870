#include "bridge/HostCall.h"

#include "platform/base/Log.h"
#include "platform/host/HostBridge.h"

namespace hostcall {

void voidInt(const char* method, int value, const char* missingText) {
    platform::HostBridge& host = platform::Host::bridge();
    if (!host.hasStaticMethod(kHostBridgeClass, method, "(I)V")) {
        platform::logError("%s", missingText);
        return;
    }
    if (!host.callStaticVoidInt(kHostBridgeClass, method, value))
        platform::logError("host call %s(%d) failed", method, value);
}

void voidNoArgs(const char* method, const char* missingText) {
    platform::HostBridge& host = platform::Host::bridge();
    if (!host.hasStaticMethod(kHostBridgeClass, method, "()V")) {
        platform::logError("%s", missingText);
        return;
    }
    if (!host.callStaticVoid(kHostBridgeClass, method)) platform::logError("host call %s() failed", method);
}

}  // namespace hostcall
