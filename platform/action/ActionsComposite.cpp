// Actions made of actions: sequences, spawns, repeats and easing.
#include <algorithm>
#include <cmath>

#include "platform/action/Actions.h"
#include "platform/base/Assert.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// Time of the last step that a finished part did not use. Instants use none of it.
float leftoverOf(const FiniteTimeAction* part, float given) {
    // An interval of 0.3 s that is given 0.5 s leaves 0.2 s; a CallFunc given 0.5 s leaves all of
    // it.
    if (const auto* interval = dynamic_cast<const ActionInterval*>(part)) return interval->getOvershoot();
    return given;
}

using Parts = std::vector<RefPtr<FiniteTimeAction>>;

// The non-null actions, each kept by the composite; a null one is reported (`who`) and skipped.
Parts keptParts(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    Parts parts;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            PLATFORM_REPORT(who);
            // Dropping nulls here lets the composites use their parts without checking them again.
            continue;
        }
        parts.emplace_back(action);
    }
    return parts;
}

// The copies are autoreleased and held by raw pointers alone, so the result has to go straight
// into a create(), which retains them.
std::vector<FiniteTimeAction*> cloneParts(const Parts& parts) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts.size());
    for (const auto& part : parts) copies.push_back(part->clone());
    return copies;
}

// The target doubles as the running mark. This relies on startWithTarget() setting it and stop()
// clearing it.
bool isRunningPart(const FiniteTimeAction* part) { return part->getTarget() != nullptr; }

// The one action a wrapper runs. A null one is reported (`who`) and replaced by an empty delay,
// so the wrapper still runs and completes.
template <class A>
A* innerOrEmpty(A* inner, const char* who) {
    if (!inner) {
        PLATFORM_REPORT(who);
        // Works for any A that is a base of DelayTime, such as ActionInterval and
        // FiniteTimeAction.
        inner = DelayTime::create(0);
    }
    return inner;
}

}  // namespace

// --- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    // The explicit vector selects the other overload; passing the list on unchanged would call
    // this one again.
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->m_actions = keptParts(actions, "Sequence::create null action skipped");
    float total = 0;
    // A RepeatForever part adds the length of one round, though it does not end by itself.
    for (const auto& part : sequence->m_actions) total += part->getDuration();
    sequence->initWithDuration(total);
    return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_started = true;
    // Starts the first part alone. Each later part starts when its turn comes, so it reads the
    // node as the parts before it left it.
    if (!m_actions.empty() && target) m_actions[0]->startWithTarget(target);
}

void Sequence::stop() {
    // After the last part m_current is past the end, hence the bounds check. The part may also
    // have been stopped already.
    if (m_started && m_current < m_actions.size() && isRunningPart(m_actions[m_current].get()))
        m_actions[m_current]->stop();
    ActionInterval::stop();
}

// Spends dt on the parts in order. With parts of 0.5 s, a CallFunc and 1 s, a first step of 0.7 s
// finishes the first part, makes the call with 0.2 s left, then starts the last part and gives it
// those 0.2 s.
void Sequence::step(float dt) {
    if (!m_target) return;
    if (dt < 0) dt = 0;
    m_firstTick = false;
    m_elapsed += dt;
    m_overshoot = 0;
    float remaining = dt;
    // A callback may stop this sequence and start it again, which leaves m_target set as before.
    // The changed start count then shows that this loop belongs to an old run.
    const unsigned run = m_starts;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* part = m_actions[m_current].get();
        part->step(remaining);
        // Stopped (or its node removed) or started again from inside the part.
        if (!m_target || run != m_starts) return;
        if (!part->isDone()) return;
        // Read before stop() and before the part can be started anew, while it still describes the
        // finished run.
        remaining = leftoverOf(part, remaining);
        part->stop();
        if (!m_target || run != m_starts) return;
        // Comes after the check, because a restart has set m_current back to 0 and counting on
        // would skip its first part.
        ++m_current;
        if (m_current < m_actions.size()) m_actions[m_current]->startWithTarget(m_target);
    }
    // Reached once all parts are done, so an outer composite can pass the unused time on. An empty
    // sequence hands back the whole dt.
    m_overshoot = remaining;
}

void Sequence::update(float t) {
    // Driven by a fraction (inside an easing): run the parts up to that point in time.
    const float wanted = t * m_duration;
    // With a duration of 2 s, t = 0.75 asks for 1.5 s; if 1 s has elapsed, the step is 0.5 s. A t
    // that falls back gives a step of 0, since finished parts cannot be run backwards.
    step(static_cast<float>(std::max(0.0, wanted - m_elapsed)));
}

// An empty sequence has no parts left from the start, so the first-tick test makes it last until
// it has been stepped once.
bool Sequence::isDone() const { return m_started && !m_firstTick && m_current >= m_actions.size(); }

Sequence* Sequence::clone() const { return Sequence::create(cloneParts(m_actions)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Both the order and the parts are reversed: moving right and then fading in becomes fading
    // out and then moving left.
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) reversed.push_back((*it)->reverse());
    return Sequence::create(reversed);
}

// --- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->m_actions = keptParts(actions, "Spawn::create null action skipped");
    float longest = 0;
    for (const auto& part : spawn->m_actions) longest = std::max(longest, part->getDuration());
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // All parts start before any is stepped, so each reads the node's state as it was before the
    // spawn changed it.
    for (const auto& part : m_actions) part->startWithTarget(target);
}

void Spawn::stop() {
    // Parts that finished earlier were stopped in step() and are not stopped twice.
    for (const auto& part : m_actions)
        if (isRunningPart(part.get())) part->stop();
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    if (!m_target) return;
    if (dt < 0) dt = 0;
    m_firstTick = false;
    m_elapsed += dt;
    bool allDone = true;
    const unsigned run = m_starts;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        FiniteTimeAction* part = m_actions[i].get();
        // A finished part has lost its target and is passed over, which leaves allDone true for
        // it.
        if (!isRunningPart(part)) continue;
        // Each part gets the full dt, as they run side by side and do not share the time.
        part->step(dt);
        if (!m_target || run != m_starts) return;
        if (part->isDone()) {
            // Stopping at once is what marks the part as finished, both for the next step and for
            // isDone().
            part->stop();
            if (!m_target || run != m_starts) return;
        } else {
            allDone = false;
        }
    }
    // Measured against the longest part: with a duration of 1 s and 1.2 s elapsed, 0.2 s is left.
    // While a part still runs there is nothing to pass on.
    m_overshoot = allDone ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
}

void Spawn::update(float t) {
    const float wanted = t * m_duration;
    step(static_cast<float>(std::max(0.0, wanted - m_elapsed)));
}

bool Spawn::isDone() const {
    if (m_firstTick) return false;
    for (const auto& part : m_actions)
        if (isRunningPart(part.get())) return false;
    return true;
}

Spawn* Spawn::clone() const { return Spawn::create(cloneParts(m_actions)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& part : m_actions) reversed.push_back(part->reverse());
    return Spawn::create(reversed);
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // Has to come before the null is replaced, so that a missing action gives zero rounds and a
    // duration of 0.
    if (!action) times = 0;
    auto* repeat = new Repeat();
    action = innerOrEmpty(action, "Repeat::create action must not be null");
    repeat->m_inner = action;
    repeat->m_times = times;
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    return autoreleased(repeat);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
    if (target && m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (isRunningPart(m_inner.get())) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    if (!m_target) return;
    if (dt < 0) dt = 0;
    m_firstTick = false;
    m_elapsed += dt;
    m_overshoot = 0;
    float remaining = dt;
    const unsigned run = m_starts;
    // With an inner action of 0.5 s, 3 rounds and a step of 1.2 s, two rounds finish and the third
    // starts with the remaining 0.2 s.
    while (m_done < m_times) {
        m_inner->step(remaining);
        if (!m_target || run != m_starts) return;
        if (!m_inner->isDone()) return;
        remaining = leftoverOf(m_inner.get(), remaining);
        m_inner->stop();
        if (!m_target || run != m_starts) return;
        // Counted after the check for the same reason as in Sequence: a restart from inside has
        // already set it to 0.
        ++m_done;
        // No start after the last round, so the inner action stays stopped once the repeat is
        // done.
        if (m_done < m_times) m_inner->startWithTarget(m_target);
    }
    m_overshoot = remaining;
}

void Repeat::update(float t) {
    const float wanted = t * m_duration;
    step(static_cast<float>(std::max(0.0, wanted - m_elapsed)));
}

bool Repeat::isDone() const { return !m_firstTick && m_done >= m_times; }

// The inner action is cloned too, since it holds run state that two repeats must not share.
Repeat* Repeat::clone() const { return Repeat::create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const { return Repeat::create(m_inner->reverse(), m_times); }

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    action = innerOrEmpty(action, "RepeatForever::create action must not be null");
    repeat->m_inner = action;
    // The length of one round, as the whole has no end.
    repeat->initWithDuration(action->getDuration());
    return autoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (isRunningPart(m_inner.get())) m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    if (dt < 0) dt = 0;
    m_firstTick = false;
    m_elapsed += dt;
    float remaining = dt;
    // A long frame may finish several rounds; each restart gets the time the last one left.
    const unsigned run = m_starts;
    // The limit bounds the work of one step when a very short action meets a long frame; time
    // still left after it is dropped.
    for (int round = 0; round < 100000; ++round) {
        m_inner->step(remaining);
        if (!m_target || run != m_starts) return;
        if (!m_inner->isDone()) return;
        remaining = leftoverOf(m_inner.get(), remaining);
        m_inner->stop();
        if (!m_target || run != m_starts) return;
        // Restarted before the length test below, so the inner action is running when the next
        // step comes, even if no time is left now.
        m_inner->startWithTarget(m_target);
        // A round of no length would spin forever: one per step.
        if (m_inner->getDuration() <= 0 || remaining <= 0) return;
    }
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const { return RepeatForever::create(m_inner->reverse()); }

// --- easing

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    auto* ease = new EaseIn();
    inner = innerOrEmpty(inner, "EaseIn::create action must not be null");
    ease->m_inner = inner;
    ease->m_rate = rate;
    // Easing bends the time within the run but does not change its length.
    ease->initWithDuration(inner->getDuration());
    return autoreleased(ease);
}

void EaseIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_inner->startWithTarget(target);
}

void EaseIn::stop() {
    if (isRunningPart(m_inner.get())) m_inner->stop();
    ActionInterval::stop();
}

// With a rate of 2, half the time gives 0.25 of the way: slow at first, faster later. For a
// positive rate, 0 and 1 map to themselves, so the start and end are unchanged.
void EaseIn::update(float t) { m_inner->update(std::pow(t, m_rate)); }

EaseIn* EaseIn::clone() const { return EaseIn::create(m_inner->clone(), m_rate); }

EaseIn* EaseIn::reverse() const {
    // Easing in reversed eases out, and the other way round.
    if (dynamic_cast<const EaseOut*>(this)) return EaseIn::create(m_inner->reverse(), m_rate);
    return EaseOut::create(m_inner->reverse(), m_rate);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* ease = new EaseOut();
    inner = innerOrEmpty(inner, "EaseOut::create action must not be null");
    ease->m_inner = inner;
    ease->m_rate = rate;
    ease->initWithDuration(inner->getDuration());
    return autoreleased(ease);
}

// With a rate of 2, a quarter of the time already gives half the way. A rate of 0 has no
// reciprocal and falls back to linear timing.
void EaseOut::update(float t) { m_inner->update(m_rate != 0 ? std::pow(t, 1 / m_rate) : t); }

EaseOut* EaseOut::clone() const { return EaseOut::create(m_inner->clone(), m_rate); }

}  // namespace platform
