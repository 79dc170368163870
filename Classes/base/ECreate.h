#pragma once
// The game's two-phase creation: allocate, initialise, hand to reference counting.
// A failed allocation or initialisation goes to the assertion hook with the class and the
// factory in the text ("EGameScene::create new memory error", "... initialize return
// false") and the factory returns null.
#include <new>
#include <string>
#include <utility>

#include "platform/base/Assert.h"

template <class T, class Init>
T* eCreate(const char* className, const char* factory, Init&& init) {
    T* object = new (std::nothrow) T();
    if (!object) {
        PLATFORM_REPORT((std::string(className) + "::" + factory + " new memory error").c_str());
        return nullptr;
    }
    if (!init(object)) {
        PLATFORM_REPORT((std::string(className) + "::" + factory + " initialize return false").c_str());
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// `static T* create()` with `bool init()`.
#define E_CREATE_FUNC(T)                                                 \
    static T* create() {                                                 \
        return eCreate<T>(#T, "create", [](T* o) { return o->init(); }); \
    }

// A process-wide object made on first use by `make` (a lambda of the class, so private
// constructors stay private). It is published in `instance` before init runs, so anything
// init reaches sees the one object; failures go to the assertion hook like eCreate's.
template <class T, class Make>
T* eSingleton(T*& instance, const char* className, const char* factory, Make&& make) {
    if (instance) return instance;
    T* created = make();
    if (!created) {
        PLATFORM_REPORT((std::string(className) + "::" + factory + " new memory error").c_str());
        return nullptr;
    }
    instance = created;
    if (!created->init()) {
        PLATFORM_REPORT((std::string(className) + "::" + factory + " initialize return false").c_str());
    }
    return instance;
}
