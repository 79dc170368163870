#include "platform/app/NotificationCenter.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

struct Observer {
    const void* target;
    NotificationCenter::Handler handler;
    Ref* sender;
    const bool* awake;
    bool removed = false;
};

// The observers of one name, in the order added. While a post of the name runs, entries are
// only appended or flagged: the post walks them by index up to the count it started with, so
// observers added meanwhile wait for the next post and flagged ones are skipped. The flagged
// entries leave once no post of the name is running.
struct ObserverList {
    std::vector<std::unique_ptr<Observer>> observers;
    int posting = 0;
    bool hasRemoved = false;
};

struct QueuedPost {
    std::string name;
    std::function<Ref*()> makeObject;
};

}  // namespace

struct NotificationCenter::Impl {
    // By name, so a post reaches only its own observers; the nodes never move, so a list
    // stays valid while its handlers add observers of other names.
    std::map<std::string, ObserverList, std::less<>> lists;
    // Live observers per target: most nodes never observe, and their destruction asks nothing.
    std::unordered_map<const void*, int> targetCounts;
    std::mutex queueMutex;
    std::vector<QueuedPost> queue;  // a vector: an empty one holds no memory

    ObserverList* find(std::string_view name) {
        auto found = lists.find(name);
        return found == lists.end() ? nullptr : &found->second;
    }
    const ObserverList* find(std::string_view name) const {
        auto found = lists.find(name);
        return found == lists.end() ? nullptr : &found->second;
    }

    // Moves the flagged entries of an idle list into `dropped`.
    static void compact(ObserverList& list, std::vector<std::unique_ptr<Observer>>& dropped) {
        if (!list.hasRemoved || list.posting > 0) return;
        auto& observers = list.observers;
        auto kept = std::stable_partition(observers.begin(), observers.end(),
                                          [](const auto& o) { return !o->removed; });
        for (auto it = kept; it != observers.end(); ++it) dropped.push_back(std::move(*it));
        observers.erase(kept, observers.end());
        list.hasRemoved = false;
    }

    void countTarget(const void* target, int change) {
        auto found = targetCounts.find(target);
        if (found == targetCounts.end()) {
            if (change > 0) targetCounts.emplace(target, change);
            return;
        }
        found->second += change;
        if (found->second <= 0) targetCounts.erase(found);
    }

    template <class Match>
    int removeFrom(ObserverList& list, Match match, std::vector<std::unique_ptr<Observer>>& dropped) {
        int count = 0;
        for (auto& observer : list.observers) {
            if (!observer->removed && match(*observer)) {
                observer->removed = true;
                countTarget(observer->target, -1);
                ++count;
            }
        }
        if (count > 0) {
            list.hasRemoved = true;
            compact(list, dropped);
        }
        return count;
    }
};

NotificationCenter& NotificationCenter::getInstance() {
    // Never destroyed: nodes released at exit still unregister here.
    static auto* centre = new NotificationCenter();
    return *centre;
}

NotificationCenter::NotificationCenter() : m_impl(std::make_unique<Impl>()) {}

NotificationCenter::~NotificationCenter() = default;

void NotificationCenter::addObserver(const void* target, std::string_view name, const Handler& handler,
                                     Ref* sender, const bool* awake) {
    if (!handler) return;
    auto found = m_impl->lists.find(name);
    if (found == m_impl->lists.end()) found = m_impl->lists.emplace(std::string(name), ObserverList()).first;
    auto& observers = found->second.observers;
    // One observer per (target, name, sender): registering the same again is ignored, so a
    // screen that registers twice is still called once per post.
    for (const auto& o : observers)
        if (!o->removed && o->target == target && o->sender == sender) return;
    observers.push_back(std::make_unique<Observer>(Observer{target, handler, sender, awake}));
    m_impl->countTarget(target, 1);
}

void NotificationCenter::removeObserver(const void* target, std::string_view name) {
    ObserverList* list = m_impl->find(name);
    if (!list) return;
    // Dropped handlers are destroyed only once the list is whole again: a handler may own the
    // last reference to a node whose destructor unregisters here.
    std::vector<std::unique_ptr<Observer>> dropped;
    m_impl->removeFrom(
        *list, [&](const Observer& o) { return o.target == target; }, dropped);
}

int NotificationCenter::removeAllObservers(const void* target) {
    if (m_impl->targetCounts.find(target) == m_impl->targetCounts.end()) return 0;
    std::vector<std::unique_ptr<Observer>> dropped;
    int count = 0;
    for (auto& entry : m_impl->lists)
        count += m_impl->removeFrom(
            entry.second, [&](const Observer& o) { return o.target == target; }, dropped);
    return count;
}

bool NotificationCenter::hasObserver(const void* target, std::string_view name) const {
    const ObserverList* list = m_impl->find(name);
    if (!list) return false;
    for (const auto& o : list->observers)
        if (!o->removed && o->target == target) return true;
    return false;
}

int NotificationCenter::observerCount(std::string_view name) const {
    const ObserverList* list = m_impl->find(name);
    if (!list) return 0;
    int count = 0;
    for (const auto& o : list->observers)
        if (!o->removed) ++count;
    return count;
}

void NotificationCenter::postNotification(std::string_view name, Ref* object) {
    ObserverList* list = m_impl->find(name);
    if (!list || list->observers.empty()) return;
    RefPtr<Ref> keepObject(object);
    ++list->posting;
    const std::size_t count = list->observers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each time: a handler may append to the vector.
        Observer* o = list->observers[i].get();
        if (o->removed) continue;
        if (o->awake && !*o->awake) continue;
        if (o->sender && o->sender != object) continue;
        // A flagged entry stays in the list until the post ends, so its handler survives
        // removal from inside.
        o->handler(object);
    }
    --list->posting;
    std::vector<std::unique_ptr<Observer>> dropped;
    Impl::compact(*list, dropped);
}

void NotificationCenter::postFromAnyThread(std::string_view name, std::function<Ref*()> makeObject) {
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->queue.push_back(QueuedPost{std::string(name), std::move(makeObject)});
}

void NotificationCenter::deliverQueued() {
    // Called every frame: the common empty queue costs a lock and no allocation.
    std::vector<QueuedPost> posts;
    {
        std::lock_guard<std::mutex> lock(m_impl->queueMutex);
        if (m_impl->queue.empty()) return;
        posts.swap(m_impl->queue);
    }
    for (QueuedPost& post : posts) {
        Ref* object = post.makeObject ? post.makeObject() : nullptr;
        postNotification(post.name, object);
    }
}

void NotificationCenter::removeAll() {
    std::vector<std::unique_ptr<Observer>> dropped;
    for (auto& entry : m_impl->lists)
        m_impl->removeFrom(
            entry.second, [](const Observer&) { return true; }, dropped);
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->queue.clear();
}

}  // namespace platform
