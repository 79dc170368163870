#include "base/Shake.h"

#include "base/Motion.h"

#include <cstdlib>

#include "base/ECreate.h"
#include "platform/scene/Node.h"

float fgRangeRand(float min, float max) {
    // lrand48 gives 31 random bits; as a float the largest round up to 2³¹, so this spans [0, 1].
    float unit = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f);
    return min + unit * (max - min);
}

Shake* Shake::create(float duration, float strength) { return create(duration, strength, strength); }

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    // A player who asked for reduced motion gets a tremor, not a shake.
    if (motion::reduced()) {
        strengthX *= motion::kReducedShake;
        strengthY *= motion::kReducedShake;
    }
    return eCreate<Shake>("Shake", "create", [&](Shake* shake) {
        return shake->initWithDuration(duration, strengthX, strengthY);
    });
}

Shake::~Shake() = default;

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!platform::ActionInterval::initWithDuration(duration)) return false;
    m_fStrengthX = strengthX;
    m_fStrengthY = strengthY;
    return true;
}

Shake* Shake::clone() const { return create(getDuration(), m_fStrengthX, m_fStrengthY); }

Shake* Shake::reverse() const { return create(getDuration(), -m_fStrengthX, -m_fStrengthY); }

void Shake::startWithTarget(platform::Node* target) {
    platform::ActionInterval::startWithTarget(target);
    m_fInitialX = target->getPositionX();
    m_fInitialY = target->getPositionY();
}

void Shake::stop() {
    // The manager may stop an action that never started; then there is nothing to put back.
    if (m_target) m_target->setPosition(m_fInitialX, m_fInitialY);
    platform::ActionInterval::stop();
}

void Shake::update(float) {
    float dx = fgRangeRand(-m_fStrengthX, m_fStrengthX);
    float dy = fgRangeRand(-m_fStrengthY, m_fStrengthY);
    m_target->setPosition(m_fInitialX + dx, m_fInitialY + dy);
}
