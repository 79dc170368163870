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
    return steps;
}

}  // namespace desktop
