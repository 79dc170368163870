#include "platform/app/NotificationCenter.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Observer {
    const void* target;
    std::string name;
    NotificationCenter::Handler handler;
    Ref* sender;
    bool removed = false;
};

struct QueuedPost {
    std::string name;
    std::function<Ref*()> makeObject;
};

}  // namespace

struct NotificationCenter::Impl {
    std::vector<std::shared_ptr<Observer>> observers;
    std::mutex queueMutex;
    std::deque<QueuedPost> queue;

    template <class Match>
    int removeWhere(Match match) {
        // Dropped handlers are destroyed only once the list is whole again: a handler may
        // own the last reference to a node whose destructor unregisters here.
        std::vector<std::shared_ptr<Observer>> dropped;
        for (auto& observer : observers) {
            if (!observer->removed && match(*observer)) {
                // A post in progress holds its own snapshot; the flag keeps it from calling.
                observer->removed = true;
                dropped.push_back(observer);
            }
        }
        if (dropped.empty()) return 0;
        observers.erase(
            std::remove_if(observers.begin(), observers.end(), [](const auto& o) { return o->removed; }),
            observers.end());
        return static_cast<int>(dropped.size());
    }
};

NotificationCenter& NotificationCenter::getInstance() {
    // Never destroyed: nodes released at exit still unregister here.
    static auto* centre = new NotificationCenter();
    return *centre;
}

NotificationCenter::NotificationCenter() : m_impl(std::make_unique<Impl>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const void* target, const std::string& name, const Handler& handler,
                                     Ref* sender) {
    if (!handler) return;
    // One observer per (target, name, sender): registering the same again is ignored, so a
    // screen that registers twice is still called once per post.
    for (const auto& o : m_impl->observers)
        if (!o->removed && o->target == target && o->name == name && o->sender == sender) return;
    m_impl->observers.push_back(std::make_shared<Observer>(Observer{target, name, handler, sender}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    m_impl->removeWhere([&](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(const void* target) {
    return m_impl->removeWhere([&](const Observer& o) { return o.target == target; });
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    for (const auto& o : m_impl->observers)
        if (!o->removed && o->target == target && o->name == name) return true;
    return false;
}

int NotificationCenter::observerCount(const std::string& name) const {
    int count = 0;
    for (const auto& o : m_impl->observers)
        if (!o->removed && o->name == name) ++count;
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : m_impl->observers)
        if (o->name == name) snapshot.push_back(o);
    if (snapshot.empty()) return;
    RefPtr<Ref> keepObject(object);
    for (const auto& o : snapshot) {
        if (o->removed) continue;
        if (o->sender && o->sender != object) continue;
        // The snapshot holds the observer, so its handler survives removal from inside.
        o->handler(object);
    }
}

void NotificationCenter::postFromAnyThread(const std::string& name, std::function<Ref*()> makeObject) {
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->queue.push_back(QueuedPost{name, std::move(makeObject)});
}

void NotificationCenter::deliverQueued() {
    std::deque<QueuedPost> posts;
    {
        std::lock_guard<std::mutex> lock(m_impl->queueMutex);
        posts.swap(m_impl->queue);
    }
    for (QueuedPost& post : posts) {
        Ref* object = post.makeObject ? post.makeObject() : nullptr;
        postNotification(post.name, object);
    }
}

void NotificationCenter::removeAll() {
    m_impl->removeWhere([](const Observer&) { return true; });
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->queue.clear();
}

}  // namespace platform
