/*
 * Carries out host calls through JNI. Each call obtains the calling thread's JNIEnv, attaching the
 * thread if necessary; static calls then take the class from a process-wide cache guarded by a
 * mutex, while method ids are looked up afresh. Exceptions from a lookup or from the Java method
 * are cleared before returning, because most JNI functions must not run while one is pending.
 * Object results leave as global references, to be given back through releaseObject().
 */
#include "platform/host/jni/JniHostBridge.h"

#include <jni.h>

#include <map>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {

namespace {

// Threads this bridge attached are detached when they end, so a host thread that called in
// once does not stay registered with the JVM for ever.
struct AttachedThread {
    // Set only after envFor() has attached the thread itself, so threads the JVM already knew are
    // not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// A JNIEnv is valid only on its own thread, so it is fetched for each call and never stored. Only
// JNI_EDETACHED leads to an attach; other errors are logged and give null.
JNIEnv* envFor(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) {
        logError("JNI: no environment for this thread (%d)", static_cast<int>(state));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        logError("JNI: could not attach this thread");
        return nullptr;
    }
    t_attached.vm = vm;
    return env;
}

// True (and the exception cleared) when the last call left a Java exception pending.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Global class references by JNI class name, shared by every bridge of the process.
std::mutex g_classMutex;
std::map<std::string, jclass>& classCache() {
    static std::map<std::string, jclass> cache;
    return cache;
}

// FindClass returns a local reference, usable only on this thread and for a limited time, so a
// global one is cached instead. Holding the lock throughout keeps two threads from creating two
// references for one name. Failures are not cached: a missing class is searched for again next
// time.
jclass findClass(JNIEnv* env, const std::string& className) {
    std::lock_guard<std::mutex> lock(g_classMutex);
    auto& cache = classCache();
    auto found = cache.find(className);
    if (found != cache.end()) return found->second;
    jclass local = env->FindClass(className.c_str());
    if (clearException(env) || !local) return nullptr;
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) return nullptr;
    cache[className] = global;
    return global;
}

jmethodID findStatic(JNIEnv* env, jclass cls, const std::string& method, const std::string& signature) {
    // Accepting null lets callers pass the result of findClass() on unchecked.
    if (!cls) return nullptr;
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    // A missing method raises NoSuchMethodError, which has to be cleared before further JNI calls.
    if (clearException(env)) return nullptr;
    return id;
}

}  // namespace

JniHostBridge::JniHostBridge(JavaVM* vm) : m_vm(vm) {}

JniHostBridge::~JniHostBridge() {
    // Only a thread the JVM knows may drop the class references; otherwise they live until
    // the JVM itself goes.
    JNIEnv* env = nullptr;
    // GetEnv is called directly because envFor() would attach the thread just for this cleanup.
    if (!m_vm || m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return;
    std::lock_guard<std::mutex> lock(g_classMutex);
    for (auto& entry : classCache()) env->DeleteGlobalRef(entry.second);
    classCache().clear();
}

bool JniHostBridge::hasStaticMethod(const std::string& className, const std::string& method,
                                    const std::string& signature) {
    JNIEnv* env = envFor(m_vm);
    if (!env) return false;
    return findStatic(env, findClass(env, className), method, signature) != nullptr;
}

bool JniHostBridge::callStaticVoid(const std::string& className, const std::string& method) {
    JNIEnv* env = envFor(m_vm);
    if (!env) return false;
    jclass cls = findClass(env, className);
    jmethodID id = findStatic(env, cls, method, "()V");
    if (!id) return false;
    env->CallStaticVoidMethod(cls, id);
    // False also covers a method that was found and run but threw.
    return !clearException(env);
}

bool JniHostBridge::callStaticVoidInt(const std::string& className, const std::string& method, int value) {
    JNIEnv* env = envFor(m_vm);
    if (!env) return false;
    jclass cls = findClass(env, className);
    jmethodID id = findStatic(env, cls, method, "(I)V");
    if (!id) return false;
    env->CallStaticVoidMethod(cls, id, static_cast<jint>(value));
    return !clearException(env);
}

// No arguments are passed, so `signature` must take none and must return an object type.
HostObject JniHostBridge::callStaticObject(const std::string& className, const std::string& method,
                                           const std::string& signature) {
    JNIEnv* env = envFor(m_vm);
    if (!env) return nullptr;
    jclass cls = findClass(env, className);
    jmethodID id = findStatic(env, cls, method, signature);
    if (!id) return nullptr;
    jobject local = env->CallStaticObjectMethod(cls, id);
    if (clearException(env) || !local) return nullptr;
    jobject global = env->NewGlobalRef(local);
    // A natively attached thread has no Java frame whose return would free local references, so
    // they would pile up until it detaches.
    env->DeleteLocalRef(local);
    return global;
}

bool JniHostBridge::callVoidMethod(HostObject object, const std::string& method) {
    JNIEnv* env = envFor(m_vm);
    if (!env || !object) return false;
    auto target = static_cast<jobject>(object);
    jclass cls = env->GetObjectClass(target);
    if (!cls) return false;
    jmethodID id = env->GetMethodID(cls, method.c_str(), "()V");
    // The id stays usable without this reference, as the target object keeps its class loaded.
    // DeleteLocalRef is one of the few JNI functions allowed with an exception pending, so it may
    // precede the check.
    env->DeleteLocalRef(cls);
    if (clearException(env) || !id) return false;
    env->CallVoidMethod(target, id);
    return !clearException(env);
}

void JniHostBridge::releaseObject(HostObject object) {
    if (!object) return;
    JNIEnv* env = envFor(m_vm);
    if (env) env->DeleteGlobalRef(static_cast<jobject>(object));
}

}  // namespace platform
