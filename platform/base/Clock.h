#pragma once
// Wall-clock time for the application, which never reads the system clock itself: tests put the
// clock in fake mode and move it by hand.

namespace platform {

class Clock final {
public:
    // The latest second the clock is meant to hold (9999-12-31 23:59:59 UTC): far inside what
    // a double counts to the frame and what 64-bit seconds hold.
    static constexpr long long kLatestSecond = 253402300799LL;

    // Seconds since the Unix epoch, with fractions.
    static double now();
    // Whole seconds since the epoch, as the C library's time() gives them (64 bits; a clock
    // faked beyond what that holds reads as its end).
    static long long seconds();

    static void setFake(double secondsSinceEpoch);  // switches to fake mode
    static void advance(double seconds);            // fake mode only
    static void useSystem();
    static bool isFake();
};

}  // namespace platform
