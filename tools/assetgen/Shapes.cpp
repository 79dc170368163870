/*
 * Builds shapes as a pair: a function giving the signed distance from a point to the outline
 * (negative inside, zero on the edge, positive outside) and a box around the area it covers. Basic
 * shapes compute the distance directly; the combining functions wrap the distance functions of
 * their operands and derive a new box from theirs. Operands are captured by value, so a result
 * does not depend on the shapes it was made from staying alive. Both halves must be kept in step:
 * a change to a distance needs the matching change to its box.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

Bounds around(float cx, float cy, float rx, float ry) { return Bounds{cx - rx, cy - ry, cx + rx, cy + ry}; }

// Starts from the first point, so the list must not be empty.
Bounds boundsOf(const std::vector<Vec2>& points) {
    Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2& p : points) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Bounds merged(const Bounds& a, const Bounds& b) {
    return Bounds{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

Shape circle(float cx, float cy, float r) {
    return Shape{[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, around(cx, cy, r, r)};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle distance: exact on the axes, close enough elsewhere for edges this soft.
    float k = std::min(rx, ry);
    return Shape{[=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * k; },
                 around(cx, cy, rx, ry)};
}

// Expects x0 <= x1 and y0 <= y1, since the half sizes hx and hy come from their differences.
Shape box(float x0, float y0, float x1, float y1, float cornerRadius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // A radius above half the shorter side is cut down to it: a 4 by 46 box asked for radius 10
    // gets 2, which makes its ends round.
    float r = std::min(cornerRadius, std::min(hx, hy));
    return Shape{[=](float x, float y) {
                     // Measures from an inner box shrunk by r, then takes r off again to round the
                     // corners. For box(0, 0, 10, 10, 2), the point (12, 5) gives qx = 4, qy = -3
                     // and a distance of 4 - 2 = 2; the centre gives -3 for both and -3 - 2 = -5.
                     float qx = std::fabs(x - cx) - hx + r, qy = std::fabs(y - cy) - hy + r;
                     float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                     return outside + std::min(std::max(qx, qy), 0.0f) - r;
                 },
                 Bounds{x0, y0, x1, y1}};
}

Shape roundBox(float cx, float cy, float w, float h, float cornerRadius) {
    return box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, cornerRadius);
}

// Needs at least one point. The outline closes itself, because j starts at the last point, so the
// first need not be repeated.
Shape polygon(const std::vector<Vec2>& points) {
    return Shape{[points](float x, float y) {
                     size_t n = points.size();
                     float best = 1e30f;
                     bool inside = false;
                     for (size_t i = 0, j = n - 1; i < n; j = i++) {
                         Vec2 a = points[j], b = points[i];
                         float ex = b.x - a.x, ey = b.y - a.y;
                         float wx = x - a.x, wy = y - a.y;
                         // The nearest position along the edge, held between its two ends. The
                         // 1e-9 keeps two equal neighbouring points from dividing by zero; t is
                         // then 0 and the distance is to that point.
                         float t =
                             std::clamp((wx * ex + wy * ey) / std::max(1e-9f, ex * ex + ey * ey), 0.0f, 1.0f);
                         float dx = wx - ex * t, dy = wy - ey * t;
                         best = std::min(best, dx * dx + dy * dy);
                         // Even-odd test: each edge crossed to the right of the point flips the
                         // answer. Comparing both ends with > counts a shared corner once, and
                         // rejects level edges before the division by b.y - a.y.
                         if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                             inside = !inside;
                         }
                     }
                     // Squared distances were compared in the loop, so one root is enough.
                     float d = std::sqrt(best);
                     return inside ? -d : d;
                 },
                 boundsOf(points)};
}

std::vector<Vec2> polygonPoints(float cx, float cy, float r, int sides, float rotationDegrees) {
    std::vector<Vec2> points;
    for (int i = 0; i < sides; ++i) {
        // Sine for x and minus cosine for y put angle 0 at the top: with four sides and no
        // rotation the points run top, right, bottom, left.
        float angle = (rotationDegrees + 360.0f * i / sides) * kPi / 180.0f;
        points.push_back(Vec2{cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    return points;
}

std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points,
                             float rotationDegrees) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        // Even points are tips and odd ones notches, half a tip's spacing apart: a five-pointed
        // star steps by 36 degrees, with tips at 0, 72, 144 and so on.
        float r = (i % 2 == 0) ? outer : inner;
        float angle = (rotationDegrees + 180.0f * i / points) * kPi / 180.0f;
        out.push_back(Vec2{cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    return out;
}

Shape regularPolygon(float cx, float cy, float r, int sides, float rotationDegrees) {
    return polygon(polygonPoints(cx, cy, r, sides, rotationDegrees));
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotationDegrees) {
    return polygon(starPoints(cx, cy, outer, inner, points, rotationDegrees));
}

Shape capsule(Vec2 a, Vec2 b, float radius) {
    Bounds bounds{std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
                  std::max(a.y, b.y) + radius};
    return Shape{[=](float x, float y) {
                     float ex = b.x - a.x, ey = b.y - a.y;
                     // Clamping to the segment makes the round ends; if a equals b, t stays 0 and
                     // the shape is a circle.
                     float t = std::clamp(
                         ((x - a.x) * ex + (y - a.y) * ey) / std::max(1e-9f, ex * ex + ey * ey), 0.0f, 1.0f);
                     return std::hypot(x - a.x - ex * t, y - a.y - ey * t) - radius;
                 },
                 bounds};
}

Shape ring(float cx, float cy, float r, float thickness) {
    // The thickness straddles r: radius 22 with thickness 3 covers 20.5 to 23.5.
    float half = thickness / 2;
    return Shape{[=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - half; },
                 around(cx, cy, r + half, r + half)};
}

Shape heart(float cx, float cy, float size) {
    // Two circles and a point below them.
    float r = size * 0.3f;
    Shape left = circle(cx - r * 0.78f, cy - size * 0.12f, r);
    Shape right = circle(cx + r * 0.78f, cy - size * 0.12f, r);
    Shape point = polygon({Vec2{cx - size * 0.47f, cy - size * 0.02f},
                           Vec2{cx + size * 0.47f, cy - size * 0.02f}, Vec2{cx, cy + size * 0.45f}});
    return grow(unite(unite(left, right), point), 0.0f);
}

// The smaller distance wins, so a point in either shape is inside. Where the two overlap, the
// value can understate the depth to the joint outline.
Shape unite(const Shape& a, const Shape& b) {
    return Shape{[a, b](float x, float y) { return std::min(a.distance(x, y), b.distance(x, y)); },
                 merged(a.bounds, b.bounds)};
}

// Cutting never adds area, so the box of a is enough. Subtracting grow(a, -2) from a leaves a rim
// 2 wide.
Shape subtract(const Shape& a, const Shape& b) {
    return Shape{[a, b](float x, float y) { return std::max(a.distance(x, y), -b.distance(x, y)); },
                 a.bounds};
}

// If the operands' boxes do not meet, the resulting box is inverted, with x0 > x1 or y0 > y1.
Shape intersect(const Shape& a, const Shape& b) {
    Bounds bounds{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
                  std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)};
    return Shape{[a, b](float x, float y) { return std::max(a.distance(x, y), b.distance(x, y)); }, bounds};
}

Shape grow(const Shape& a, float amount) {
    Bounds b{a.bounds.x0 - amount, a.bounds.y0 - amount, a.bounds.x1 + amount, a.bounds.y1 + amount};
    return Shape{[a, amount](float x, float y) { return a.distance(x, y) - amount; }, b};
}

Shape offset(const Shape& a, float dx, float dy) {
    Bounds b{a.bounds.x0 + dx, a.bounds.y0 + dy, a.bounds.x1 + dx, a.bounds.y1 + dy};
    // Moves the sample point backwards, which moves the shape forwards.
    return Shape{[a, dx, dy](float x, float y) { return a.distance(x - dx, y - dy); }, b};
}

Shape rotated(const Shape& a, float cx, float cy, float degrees) {
    float angle = degrees * kPi / 180.0f;
    float c = std::cos(angle), s = std::sin(angle);
    // The rotated box of the shape's box.
    float corners[4][2] = {{a.bounds.x0, a.bounds.y0},
                           {a.bounds.x1, a.bounds.y0},
                           {a.bounds.x0, a.bounds.y1},
                           {a.bounds.x1, a.bounds.y1}};
    Bounds b{1e30f, 1e30f, -1e30f, -1e30f};
    // Turning all four corners gives a box that holds the shape but may be loose: a 10 by 10 box
    // turned 45 degrees about its centre gets one about 14.1 wide. Repeated rotations widen it
    // further.
    for (auto& p : corners) {
        float dx = p[0] - cx, dy = p[1] - cy;
        float rx = cx + dx * c - dy * s, ry = cy + dx * s + dy * c;
        b = Bounds{std::min(b.x0, rx), std::min(b.y0, ry), std::max(b.x1, rx), std::max(b.y1, ry)};
    }
    return Shape{[a, cx, cy, c, s](float x, float y) {
                     float dx = x - cx, dy = y - cy;
                     // The inverse of the turn applied to the corners, bringing the sample back
                     // into the unrotated shape. The signs of s must stay opposite in the two
                     // places, or the box and the shape turn different ways.
                     return a.distance(cx + dx * c + dy * s, cy - dx * s + dy * c);
                 },
                 b};
}

}  // namespace assetgen
