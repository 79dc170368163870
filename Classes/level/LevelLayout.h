#pragma once
// Where the level screen's top bar and item bar stand on a window of height H. Up to 1136
// points they hang from the window's top and stand on its bottom. A taller window keeps the
// board in its middle, far from both: there the two bars come in from the window's edges by
// half the extra height, so they stand as near the board as on a 1136-point window, and the
// sky and the bar's shelf fill the edges they leave.
#include <algorithm>

#include "base/ScreenKit.h"

namespace level_layout {

// How far each bar comes in from its edge of the window.
inline float edgeInset(float height) { return std::max(0.0f, (height - 1136.0f) / 2); }
inline float edgeInset() { return edgeInset(screen::windowHeight()); }

// The line the top bar hangs from: every position of the top bar (the targets, the steps, the
// score bar, the monster or mascot, the guide's bubble) is measured down from it.
inline float hudTop(float height) { return height - edgeInset(height); }
inline float hudTop() { return hudTop(screen::windowHeight()); }

// The line the item bar stands on (the gear, the items, the colour choice).
inline float barFoot() { return edgeInset(); }

}  // namespace level_layout
