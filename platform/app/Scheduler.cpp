#include "platform/app/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/base/Assert.h"

namespace platform {

namespace {

// Durations count as reached within this much, so float sums of frame times do not miss
// an interval that they reach exactly.
constexpr float kTimeTolerance = 1e-5f;

struct UpdateEntry {
    const void* target;
    int priority;
    unsigned long order;
    Scheduler::Callback callback;
    bool removed = false;
};

struct TimerEntry {
    const void* target;
    std::string key;
    Scheduler::Callback callback;
    float interval = 0;
    unsigned repeat = 0;  // calls after the first
    float delay = 0;
    bool waitingForDelay = false;
    double sinceLast = 0;  // double: float sums of frame times drift late over long delays
    unsigned calls = 0;
    unsigned long order = 0;
    bool removed = false;
    bool fresh = true;  // scheduled during this frame: starts in the next
};

}  // namespace

struct Scheduler::Impl {
    // While the scheduler runs, its lists are walked by index: entries are only flagged
    // (removed) or appended (timers; updates wait in addedUpdates), never moved.
    std::vector<std::shared_ptr<UpdateEntry>> updates;       // by (priority, order)
    std::vector<std::shared_ptr<UpdateEntry>> addedUpdates;  // scheduled while running
    std::vector<std::shared_ptr<TimerEntry>> timers;         // by order
    std::unordered_set<const void*> paused;
    // Live entries per target: most nodes never schedule, and their removal asks for nothing.
    std::unordered_map<const void*, int> updateCounts;
    std::unordered_map<const void*, int> timerCounts;
    unsigned long nextOrder = 0;
    int busy = 0;
    bool hasRemoved = false;

    static void count(std::unordered_map<const void*, int>& counts, const void* target, int change) {
        auto found = counts.find(target);
        if (found == counts.end()) {
            if (change > 0) counts.emplace(target, change);
            return;
        }
        found->second += change;
        if (found->second <= 0) counts.erase(found);
    }
    static bool has(const std::unordered_map<const void*, int>& counts, const void* target) {
        return counts.find(target) != counts.end();
    }
    void flag(UpdateEntry& entry) {
        if (entry.removed) return;
        entry.removed = true;
        hasRemoved = true;
        count(updateCounts, entry.target, -1);
    }
    void flag(TimerEntry& timer) {
        if (timer.removed) return;
        timer.removed = true;
        hasRemoved = true;
        count(timerCounts, timer.target, -1);
    }

    void insertUpdate(const std::shared_ptr<UpdateEntry>& entry) {
        count(updateCounts, entry->target, 1);
        if (busy > 0) {
            addedUpdates.push_back(entry);
            return;
        }
        auto at = std::upper_bound(updates.begin(), updates.end(), entry, [](const auto& a, const auto& b) {
            return a->priority < b->priority || (a->priority == b->priority && a->order < b->order);
        });
        updates.insert(at, entry);
    }

    std::shared_ptr<TimerEntry> findTimer(const void* target, const std::string& key) const {
        if (!has(timerCounts, target)) return nullptr;
        for (const auto& timer : timers)
            if (!timer->removed && timer->target == target && timer->key == key) return timer;
        return nullptr;
    }

    void compact() {
        if (busy > 0) return;
        if (!addedUpdates.empty()) {
            std::vector<std::shared_ptr<UpdateEntry>> added;
            added.swap(addedUpdates);
            for (const auto& entry : added) {
                if (entry->removed) continue;
                count(updateCounts, entry->target, -1);  // insertUpdate counts it again
                insertUpdate(entry);
            }
        }
        if (!hasRemoved) return;
        hasRemoved = false;
        // Callbacks may own the last reference to a node whose destructor unschedules here:
        // they are destroyed only once both lists are whole again.
        std::vector<std::shared_ptr<UpdateEntry>> droppedUpdates;
        std::vector<std::shared_ptr<TimerEntry>> droppedTimers;
        for (const auto& e : updates)
            if (e->removed) droppedUpdates.push_back(e);
        for (const auto& e : timers)
            if (e->removed) droppedTimers.push_back(e);
        if (droppedUpdates.empty() && droppedTimers.empty()) return;
        updates.erase(
            std::remove_if(updates.begin(), updates.end(), [](const auto& e) { return e->removed; }),
            updates.end());
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& e) { return e->removed; }),
                     timers.end());
    }
};

Scheduler::Scheduler() : m_impl(std::make_unique<Impl>()) {
    static std::atomic<unsigned> made{0};
    m_serial = ++made;
}

Scheduler::~Scheduler() {
    // Callbacks may own references whose release reaches back here: empty the lists first.
    auto updates = std::move(m_impl->updates);
    auto added = std::move(m_impl->addedUpdates);
    auto timers = std::move(m_impl->timers);
    m_impl->updates.clear();
    m_impl->addedUpdates.clear();
    m_impl->timers.clear();
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, const Callback& update) {
    if (!target || !update) {
        PLATFORM_REPORT("Scheduler::scheduleUpdate target and callback must not be null");
        return;
    }
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{target, priority, ++m_impl->nextOrder, update});
    // Entries added while the scheduler runs are not reached in this frame: the walk
    // covers a snapshot.
    m_impl->insertUpdate(entry);
    if (paused) m_impl->paused.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (!Impl::has(m_impl->updateCounts, target)) return;
    for (auto& entry : m_impl->updates)
        if (entry->target == target) m_impl->flag(*entry);
    for (auto& entry : m_impl->addedUpdates)
        if (entry->target == target) m_impl->flag(*entry);
    m_impl->compact();
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !callback) {
        PLATFORM_REPORT("Scheduler::schedule target and callback must not be null");
        return;
    }
    std::shared_ptr<TimerEntry> timer = m_impl->findTimer(target, key);
    if (!timer) {
        timer = std::make_shared<TimerEntry>();
        timer->target = target;
        timer->key = key;
        timer->order = ++m_impl->nextOrder;
        m_impl->timers.push_back(timer);
        Impl::count(m_impl->timerCounts, target, 1);
    }
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->waitingForDelay = delay > 0;
    timer->sinceLast = 0;
    timer->calls = 0;
    timer->fresh = m_impl->busy > 0;
    if (paused) m_impl->paused.insert(target);
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(const Callback& callback, const void* target, float delay,
                             const std::string& key) {
    schedule(callback, target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (auto timer = m_impl->findTimer(target, key)) m_impl->flag(*timer);
    m_impl->compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (!m_impl->paused.empty()) m_impl->paused.erase(target);
    const bool updates = Impl::has(m_impl->updateCounts, target);
    const bool timers = Impl::has(m_impl->timerCounts, target);
    if (!updates && !timers) return;
    if (updates) unscheduleUpdate(target);
    if (timers) {
        for (auto& timer : m_impl->timers)
            if (timer->target == target) m_impl->flag(*timer);
    }
    m_impl->compact();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : m_impl->updates) m_impl->flag(*entry);
    for (auto& entry : m_impl->addedUpdates) m_impl->flag(*entry);
    for (auto& timer : m_impl->timers) m_impl->flag(*timer);
    m_impl->paused.clear();
    m_impl->compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return m_impl->findTimer(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
    if (target) m_impl->paused.insert(target);
}

void Scheduler::resumeTarget(const void* target) { m_impl->paused.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return m_impl->paused.count(target) != 0; }

void Scheduler::update(float dt) {
    if (dt < 0) dt = 0;
    dt *= m_timeScale;
    ++m_impl->busy;
    // What was scheduled before this frame runs in it; what its callbacks schedule waits.
    for (auto& timer : m_impl->timers) timer->fresh = false;

    // Walked by index: nothing leaves the lists while busy, so a callback outlives an
    // unschedule from inside itself, and updates scheduled now wait in addedUpdates.
    const std::size_t updateCount = m_impl->updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* entry = m_impl->updates[i].get();
        if (entry->removed || (!m_impl->paused.empty() && m_impl->paused.count(entry->target))) continue;
        entry->callback(dt);
    }

    // Timers scheduled from here on are appended and fresh; the walk stops before them.
    const std::size_t timerCount = m_impl->timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        TimerEntry* timer = m_impl->timers[i].get();
        if (timer->removed || timer->fresh ||
            (!m_impl->paused.empty() && m_impl->paused.count(timer->target)))
            continue;
        timer->sinceLast += dt;
        const float due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->sinceLast + kTimeTolerance < due) continue;
        const auto elapsed = static_cast<float>(timer->sinceLast);
        timer->sinceLast = 0;
        timer->waitingForDelay = false;
        ++timer->calls;
        // The last call is known before calling, so the callback may reschedule its own key.
        if (timer->repeat != kRepeatForever && timer->calls > timer->repeat) m_impl->flag(*timer);
        // A copy: the callback may reschedule its key, which replaces the stored one.
        const Callback callback = timer->callback;
        callback(elapsed);
    }

    --m_impl->busy;
    m_impl->compact();
}

}  // namespace platform
