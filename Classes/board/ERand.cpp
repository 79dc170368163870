#include "board/ERand.h"

#include <cstdlib>

#include "platform/base/Assert.h"

int ERand::getRand(int low, int high) {
    if (low >= high) {
        PLATFORM_REPORT("ERand::getRand _low must be < _high");
        return low;
    }
    // In long: high − low may not fit an int for extreme bounds.
    long span = static_cast<long>(high) - static_cast<long>(low);
    return static_cast<int>(low + lrand48() % span);
}

int ERand::getRandExcept(int low, int high, int except) {
    // getRand gives only `low` when the range holds at most one value; if that value is the
    // excepted one the loop below would never end.
    bool singleValue = static_cast<long>(high) - static_cast<long>(low) <= 1;
    if (singleValue && low == except) {
        PLATFORM_REPORT("ERand::getRandExcept no value but the excepted one");
        return low;
    }
    int value;
    do {
        value = getRand(low, high);
    } while (value == except);
    return value;
}
