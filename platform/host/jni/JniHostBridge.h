#pragma once
// The host bridge over a real JavaVM: static methods of one bridge class found with
// GetStaticMethodID, called with CallStatic*Method from the calling thread (attached on
// demand). Pending Java exceptions are cleared and the call reported as failed.
#include <string>

#include "platform/host/HostBridge.h"

struct JavaVM_;
typedef JavaVM_ JavaVM;

namespace platform {

class JniHostBridge final : public HostBridge {
public:
    // Class names are in JNI form ("org/example/Bridge"). Classes are looked up on
    // first use and kept as global references, so calls from threads the JVM did not start
    // still find the app's classes once they have been resolved on the loading thread.
    explicit JniHostBridge(JavaVM* vm);
    ~JniHostBridge() override;

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& className, const std::string& method) override;
    bool callStaticVoidInt(const std::string& className, const std::string& method, int value) override;
    HostObject callStaticObject(const std::string& className, const std::string& method,
                                const std::string& signature) override;
    bool callVoidMethod(HostObject object, const std::string& method) override;
    void releaseObject(HostObject object) override;

private:
    JavaVM* m_vm;
};

}  // namespace platform
