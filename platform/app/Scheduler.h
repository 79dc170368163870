#pragma once
// Per-frame updates with a priority (lower runs first; ties in the order scheduled), and
// keyed callbacks with an interval or a one-shot delay. A callback with an interval is
// called once the accumulated time reaches it, with the time since its previous call; a
// frame longer than several intervals calls it once (catch-up is the caller's business).
// Safe against changes during update: an entry removed while the scheduler runs is not
// called afterwards, an entry added starts in the next frame.
// Targets are opaque keys (usually a Node or model object); paused targets are skipped.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Scheduler final {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();

    void scheduleUpdate(const void* target, int priority, bool paused, const Callback& update);
    void unscheduleUpdate(const void* target);
    // repeat: how many times after the first call (kRepeatForever for no end); delay before
    // the first call. Scheduling an existing (target, key) pair replaces its settings.
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void scheduleOnce(const Callback& callback, const void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs one frame: updates by priority, then the keyed callbacks.
    void update(float dt);
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    static constexpr unsigned kRepeatForever = 0xfffffffe;

    // Distinct for every scheduler the process makes: a caller that scheduled something once
    // can tell whether the scheduler it reaches now is the one that holds it.
    unsigned serial() const { return m_serial; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    unsigned m_serial;
    float m_timeScale = 1;
};

}  // namespace platform
