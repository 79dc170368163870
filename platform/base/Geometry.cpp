/*
 * Implements the geometry that is more than a one-liner: rectangle tests and the composing,
 * inverting and applying of affine transforms. The functions change none of their operands.
 */
#include "platform/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Two rectangles miss only if one ends strictly before the other starts, so touching edges
    // count as intersecting.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

AffineTransform AffineTransform::after(const AffineTransform& f) const {
    AffineTransform t;
    // Matrix product this × f. If this moves by (10, 0) and f doubles, (3, 0) becomes 6, then 16;
    // the opposite order would give 26.
    t.a = a * f.a + c * f.b;
    t.b = b * f.a + d * f.b;
    t.c = a * f.c + c * f.d;
    t.d = b * f.c + d * f.d;
    t.tx = a * f.tx + c * f.ty + tx;
    t.ty = b * f.tx + d * f.ty + ty;
    return t;
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // det is the area scale, so a uniform scale of 0.001 gives about 1e-6 and still inverts.
    if (std::fabs(det) < 1e-12f) {
        // A node scaled to nothing has no inverse: every point maps to NaN, which lies in no
        // rectangle, so a collapsed node is never hit.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return AffineTransform{nan, nan, nan, nan, nan, nan};
    }
    const float inv = 1.0f / det;
    AffineTransform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    // The offset is undone through the inverted matrix: doubling plus a move of 10 inverts to a =
    // 0.5, tx = -5, taking 16 back to 3.
    t.tx = (c * ty - d * tx) * inv;
    t.ty = (b * tx - a * ty) * inv;
    return t;
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 corners[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                             apply({r.getMaxX(), r.getMaxY()}), apply({r.getMinX(), r.getMaxY()})};
    // Rotation can make any corner the extreme one, so all four are compared.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace platform
