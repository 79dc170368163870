/*
 * Scores a cleared group by its size, with a higher factor for each of three size bands; the
 * single instance is made on first use.
 */
#include "board/iFormula.h"

#include <new>

#include "platform/base/Assert.h"

iFormula* iFormula::s_Instance = nullptr;

iFormula* iFormula::getInstance() {
    if (!s_Instance) {
        s_Instance = new (std::nothrow) iFormula();
        if (!s_Instance) PLATFORM_REPORT("iFormula::getInstance new memory error");
    }
    return s_Instance;
}

void iFormula::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

int iFormula::getScore(int n) const {
    if (n <= 5) return 50 * n;
    // Double precision in exactly this order: 6 × 1.2 is a hair below 7.2, so 6 gives 359.
    if (n <= 10) return static_cast<int>((n * 1.2) * 50);
    // Here 11 pieces give 16.5 × 50 = 825, while 5 give only 250.
    return static_cast<int>((n * 1.5) * 50);
}
