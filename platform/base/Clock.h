#pragma once
// Wall-clock time for the application, which never reads the system clock itself: tests put the
// clock in fake mode and move it by hand.

namespace platform {

class Clock final {
public:
    // Seconds since the Unix epoch, with fractions.
    static double now();
    // Whole seconds since the epoch, as the C library's time() gives them.
    static long seconds();

    static void setFake(double secondsSinceEpoch);  // switches to fake mode
    static void advance(double seconds);            // fake mode only
    static void useSystem();
    static bool isFake();
};

}  // namespace platform
