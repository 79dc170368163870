#pragma once
// The picture that stands for a level target, on every screen that lists targets (the level
// screen's counters, the target popup, the start dialog). Colours, ice, clods, wood, stone,
// water and food show their piece; the fruit and the monster are bigger pictures drawn at half
// the scale; any other code has no picture (its count still shows).
#include <cstdio>
#include <optional>
#include <string>

#include "data/EGameData.h"

namespace board {

struct TargetIcon {
    std::string frame;
    float scale = 0;
};

// `pieceScale` is the screen's scale for a piece picture; `monsterFrame` the monster picture
// the screen shows for the monster target.
inline std::optional<TargetIcon> targetIcon(int code, float pieceScale, const char* monsterFrame) {
    const bool piece =
        (code >= 1 && code <= 6) || code == 8 || (code >= 10 && code <= 13) || (code >= 2002 && code <= 2005);
    if (piece) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "item_star_%d_0.png", code);
        return TargetIcon{frame, pieceScale};
    }
    if (code == 1001) return TargetIcon{"item_star_1001_0.png", pieceScale / 2};
    if (code == EGameData::kMonsterTarget) return TargetIcon{monsterFrame, pieceScale / 2};
    return std::nullopt;
}

}  // namespace board
