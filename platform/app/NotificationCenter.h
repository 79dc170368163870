#pragma once
// Named notifications with an optional object. Observers are registered by
// (target, name) and kept by name; posting walks the observers as they were when it began, and an observer
// removed during a post (by itself or another) is not called afterwards. Observers added during a post are
// first called by the next post.
//
// Posts from other threads go through postFromAnyThread: they are queued and delivered on
// the frame loop's thread at the start of the next Director::step.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Ref.h"

namespace platform {

class NotificationCenter final {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& getInstance();
    // `sender`, when not null, only lets posts with that object through. `awake`, when not
    // null, must outlive the observer: while it reads false, posts pass the observer by (it
    // stays registered), for the many observers of one name that mostly have nothing to do.
    void addObserver(const void* target, std::string_view name, const Handler& handler, Ref* sender = nullptr,
                     const bool* awake = nullptr);
    void removeObserver(const void* target, std::string_view name);
    // Returns how many observers were removed.
    int removeAllObservers(const void* target);
    bool hasObserver(const void* target, std::string_view name) const;
    int observerCount(std::string_view name) const;
    void postNotification(std::string_view name, Ref* object = nullptr);

    // Thread-safe. `makeObject`, if given, runs on the frame thread and its result is the
    // notification's object (autoreleased objects are fine).
    void postFromAnyThread(std::string_view name, std::function<Ref*()> makeObject = {});
    // Delivers the queued posts, in order; the director calls it each step.
    void deliverQueued();
    void removeAll();  // tests

private:
    NotificationCenter();
    ~NotificationCenter();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
