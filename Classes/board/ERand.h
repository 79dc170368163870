#pragma once
// Integer random numbers from the process-wide lrand48 generator; no state of its own, so a
// test seeds srand48 and gets the same board every time.
class ERand final {
public:
    // low + lrand48() % (high − low): a number in low … high − 1. low ≥ high is reported
    // ("ERand::getRand _low must be < _high") and gives low.
    static int getRand(int low, int high);
    // Draws getRand(low, high) until the value differs from `except` (an empty range is
    // getRand's report and low). A range whose only value is `except` is reported and gives
    // low instead of looping forever.
    static int getRandExcept(int low, int high, int except);
};
