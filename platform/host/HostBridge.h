#pragma once
// Calls into the host activity. The host has a bridge class with static methods, looked
// up by class name, method name and JNI signature; one of them may hand back a host object
// whose instance methods can be called. Every call reports whether the method existed.
//
// Implementations: JniHostBridge (a real JavaVM, platform/host/jni) and whatever a host
// installs for itself. The process has one current bridge.
#include <memory>
#include <string>

namespace platform {

// An opaque reference to a host object (a global JNI reference on the JVM).
using HostObject = void*;

class HostBridge {
public:
    virtual ~HostBridge() = default;
    virtual bool hasStaticMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) = 0;
    // Signature "()V".
    virtual bool callStaticVoid(const std::string& className, const std::string& method) = 0;
    // Signature "(I)V".
    virtual bool callStaticVoidInt(const std::string& className, const std::string& method, int value) = 0;
    // Signature "()Ljava/lang/Object;" (or another object type); null when missing.
    virtual HostObject callStaticObject(const std::string& className, const std::string& method,
                                        const std::string& signature) = 0;
    // Instance method with signature "()V" on an object from callStaticObject.
    virtual bool callVoidMethod(HostObject object, const std::string& method) = 0;
    virtual void releaseObject(HostObject object) = 0;
};

// The current bridge. Until a host installs one (and after set(nullptr)) it is a bridge
// where nothing exists: every lookup and call answers false or null.
class Host final {
public:
    static HostBridge& bridge();
    // Installs a bridge (null: the absent one) and returns the previous one.
    static std::unique_ptr<HostBridge> set(std::unique_ptr<HostBridge> bridge);
};

}  // namespace platform
