/*
 * Answers time queries from the system clock or from a fake value that callers set and advance.
 * One mutex guards the flag and the value together.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace platform {

namespace {

std::mutex g_clockMutex;
bool g_fake = false;
double g_fakeNow = 0;

}  // namespace

double Clock::now() {
    {
        std::lock_guard<std::mutex> lock(g_clockMutex);
        if (g_fake) return g_fakeNow;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// floor rounds down before the epoch too: -0.5 gives -1, where a bare cast would give 0.
long Clock::seconds() { return static_cast<long>(std::floor(now())); }

void Clock::setFake(double secondsSinceEpoch) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_fake = true;
    g_fakeNow = secondsSinceEpoch;
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    // Without fake mode this does nothing.
    if (g_fake) g_fakeNow += seconds;
}

void Clock::useSystem() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_fake = false;
}

bool Clock::isFake() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_fake;
}

}  // namespace platform
