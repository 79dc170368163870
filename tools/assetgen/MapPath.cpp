#include "MapPath.h"

#include <cmath>

namespace assetgen {

float pathX(float y) {
    // Three swings per cycle (period 1024 divides 3072), so the path repeats with the levels.
    // The phase makes the path cross the bottom of the first page where the fifth page's
    // top leaves it, so map_5 placed under map_1 joins without a jump.
    constexpr float kPhase = -0.148f;
    return 320.0f + 190.0f * std::sin(2.0f * 3.14159265f * y / 1024.0f + kPhase);
}

float levelCentreY(int level) { return 110.0f + level * (kPathCycle / kPathLevels); }

}  // namespace assetgen
