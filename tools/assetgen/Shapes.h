#pragma once
// Signed-distance shapes for Canvas::fill. Angles are in degrees, 0 pointing up,
// clockwise (as the picture is seen, y down).
#include <vector>

#include "Canvas.h"

namespace assetgen {

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape box(float x0, float y0, float x1, float y1, float cornerRadius = 0);
Shape roundBox(float cx, float cy, float w, float h, float cornerRadius);
Shape polygon(const std::vector<Vec2>& points);
Shape regularPolygon(float cx, float cy, float r, int sides, float rotationDegrees = 0);
Shape star(float cx, float cy, float outer, float inner, int points, float rotationDegrees = 0);
Shape capsule(Vec2 a, Vec2 b, float radius);  // a thick line with round ends
Shape ring(float cx, float cy, float r, float thickness);
Shape heart(float cx, float cy, float size);

Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape grow(const Shape& a, float amount);  // negative shrinks
Shape offset(const Shape& a, float dx, float dy);
Shape rotated(const Shape& a, float cx, float cy, float degrees);

// Points of a regular polygon or a star, for shapes built from them.
std::vector<Vec2> polygonPoints(float cx, float cy, float r, int sides, float rotationDegrees);
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float rotationDegrees);

}  // namespace assetgen
