#include "platform/action/Action.h"

#include <algorithm>

namespace platform {

namespace {
// Durations count as reached within this much: sums of float frame times land a hair
// short of a boundary they reach exactly (42 × 1/60 against 0.7), which would otherwise
// push the end a whole frame later.
constexpr float kTimeTolerance = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::update(float) {}

bool Action::isDone() const { return true; }

bool ActionInterval::initWithDuration(float duration) {
    m_duration = duration > 0 ? duration : 0;
    m_elapsed = 0;
    m_overshoot = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    ++m_starts;
    m_elapsed = 0;
    m_overshoot = 0;
    m_firstTick = true;
}

void ActionInterval::step(float dt) {
    if (dt < 0) dt = 0;
    m_firstTick = false;
    m_elapsed += dt;
    const bool reached = m_elapsed + kTimeTolerance >= m_duration;
    m_overshoot = reached ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
    const float fraction =
        m_duration > 0 && !reached ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1.0f;
    update(fraction);
}

bool ActionInterval::isDone() const { return !m_firstTick && m_elapsed + kTimeTolerance >= m_duration; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    // Done before the effect runs: a callback that removes its own node (and so this
    // action) finds it finished.
    m_done = true;
    update(1);
}

}  // namespace platform
