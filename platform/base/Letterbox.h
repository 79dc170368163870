#pragma once
// Where the game's picture sits in an output of any shape: the largest picture of the
// game's shape that fits, centred, with bars on the two sides that are left over. Every
// host draws through it and maps its pointer back through it, so a click lands on what it
// is over whatever the window's shape.
//
// Output pixels have their origin top-left, y down; game points bottom-left, y up.
#include "platform/base/Geometry.h"

namespace platform {

struct Letterbox {
    // The picture's top-left corner and size in output pixels (whole pixels, so its edges
    // are crisp against the bars).
    float left = 0, top = 0, width = 0, height = 0;
    float pixelsPerPoint = 1;
    Size gamePoints;  // the game's size the picture shows

    // The letterbox of a game of `gamePoints` in an output of the given pixels. An empty
    // output or game size gives an empty picture (nothing drawn, no point mapped).
    static Letterbox fit(Size gamePoints, float outputWidth, float outputHeight);
    // An output pixel to the game point drawn there (outside the picture too: a drag that
    // leaves it keeps moving).
    Vec2 toPoints(Vec2 outputPixel) const;
    // A game point to the output pixel it is drawn at.
    Vec2 toPixels(Vec2 point) const;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

}  // namespace platform
