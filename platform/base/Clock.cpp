#include "platform/base/Clock.h"

#include <chrono>
#include <climits>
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

long long Clock::seconds() {
    const double whole = std::floor(now());
    // 2^63 is exactly representable; every double below it converts.
    constexpr double kEnd = 9223372036854775808.0;
    if (!(whole < kEnd)) return std::isnan(whole) ? 0 : LLONG_MAX;
    if (whole < -kEnd) return LLONG_MIN;
    return static_cast<long long>(whole);
}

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
