#include "hosts/common/FramePacer.h"

#include <algorithm>

namespace desktop {

int FramePacer::stepsFor(double elapsedSeconds) {
    m_accumulator += std::clamp(elapsedSeconds, 0.0, kMaxFrameSeconds);
    int steps = 0;
    while (m_accumulator >= m_stepSeconds && steps < kMaxStepsPerFrame) {
        m_accumulator -= m_stepSeconds;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) m_accumulator = 0;
    if (!m_started && steps == 0) {
        // The step at once: its time is not owed later, or the next frames would run none.
        m_accumulator = 0;
        steps = 1;
    }
    m_started = true;
    return steps;
}

}  // namespace desktop
