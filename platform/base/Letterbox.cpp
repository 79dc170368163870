#include "platform/base/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::fit(Size gamePoints, float outputWidth, float outputHeight) {
    Letterbox box;
    box.gamePoints = gamePoints;
    if (!(gamePoints.width > 0 && gamePoints.height > 0 && outputWidth >= 1 && outputHeight >= 1)) {
        box.width = box.height = 0;
        return box;
    }
    const float scale = std::min(outputWidth / gamePoints.width, outputHeight / gamePoints.height);
    // Rounded to whole pixels and never past the output: the picture is never cut.
    box.width = std::min(outputWidth, std::round(gamePoints.width * scale));
    box.height = std::min(outputHeight, std::round(gamePoints.height * scale));
    box.left = std::floor((outputWidth - box.width) / 2);
    box.top = std::floor((outputHeight - box.height) / 2);
    box.pixelsPerPoint = box.width / gamePoints.width;
    return box;
}

Vec2 Letterbox::toPoints(Vec2 pixel) const {
    if (isEmpty()) return {0, 0};
    return {(pixel.x - left) / pixelsPerPoint, gamePoints.height - (pixel.y - top) / pixelsPerPoint};
}

Vec2 Letterbox::toPixels(Vec2 point) const {
    return {left + point.x * pixelsPerPoint, top + (gamePoints.height - point.y) * pixelsPerPoint};
}

}  // namespace platform
