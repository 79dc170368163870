/*
 * Paints a five-pose star mascot and a three-pose horned monster onto a canvas as stacks of filled
 * shapes. Each figure halves its size into r and places its parts as fractions of r around the
 * centre, so one drawing serves many sizes; a few outlines and lines are fixed in pixels instead.
 * Later fills cover earlier ones, so the order of the calls is the depth order: limbs, body, face,
 * then extras. The pose picks the offsets and the face, and nothing is kept between calls except
 * the pixels on the canvas.
 */
#include "Characters.h"

#include <cmath>

#include "Art.h"
#include "Shapes.h"

namespace assetgen {

namespace {

// The closed eye wins over `wide`, which only changes the height of an open one. Highlights sit up
// and to the left in both eyes, as if lit from one side, so they are not mirrored.
void drawEye(Canvas& c, float x, float y, float r, bool closedHappy, bool wide) {
    if (closedHappy) {
        // ^ shaped closed eye
        c.fill(capsule(Vec2{x - r, y + r * 0.3f}, Vec2{x, y - r * 0.5f}, r * 0.28f), rgb(0x3a2010));
        c.fill(capsule(Vec2{x, y - r * 0.5f}, Vec2{x + r, y + r * 0.3f}, r * 0.28f), rgb(0x3a2010));
        return;
    }
    float ry = wide ? r * 1.25f : r * 1.1f;
    c.fill(ellipse(x, y, r * 0.95f, ry), rgb(0xffffff));
    // The pupil sits low yet stays inside the white: with `wide` it ends at 0.15r + 0.68 × 1.25r =
    // 1.0r below the centre, and the white at 1.25r.
    c.fill(ellipse(x, y + r * 0.15f, r * 0.62f, ry * 0.68f), rgb(0x2a1a40));
    c.fill(circle(x - r * 0.22f, y - r * 0.2f, r * 0.24f), rgb(0xffffff));
}

}  // namespace

void drawMascot(Canvas& c, float cx, float cy, float size, MascotPose pose) {
    float r = size * 0.5f;
    Rgba body = rgb(0xffc83a);
    float lift = pose == MascotPose::Cheer ? -r * 0.08f : (pose == MascotPose::Sad ? r * 0.05f : 0.0f);
    // Moved before anything is drawn, so the whole figure shifts together. y runs down, so Cheer's
    // negative lift raises it: 4 pixels at size 100.
    cy += lift;
    // Arms.
    Rgba arm = darker(body, 0.1f);
    // Arms go under the body, which hides their inner ends. Idle, Surprised and Sad have none.
    if (pose == MascotPose::Cheer) {
        c.fill(capsule(Vec2{cx - r * 0.6f, cy - r * 0.05f}, Vec2{cx - r * 0.95f, cy - r * 0.75f}, r * 0.12f),
               arm);
        c.fill(capsule(Vec2{cx + r * 0.6f, cy - r * 0.05f}, Vec2{cx + r * 0.95f, cy - r * 0.75f}, r * 0.12f),
               arm);
    } else if (pose == MascotPose::Wave) {
        c.fill(capsule(Vec2{cx + r * 0.6f, cy}, Vec2{cx + r * 0.98f, cy - r * 0.55f}, r * 0.12f), arm);
    }
    // Turns only the star; the cheeks, eyes and mouth stay upright.
    float rotation = pose == MascotPose::Sad ? 8.0f : 0.0f;
    Shape shape = grow(star(cx, cy + r * 0.08f, r * 0.98f, r * 0.62f, 5, rotation), -r * 0.1f);
    shape = grow(shape, r * 0.1f);
    // The minimums keep both values usable on small pictures: size 40 gives 1.5 and 1.2 instead of
    // 1.2 and 1.2.
    glossyFill(c, shape, body, std::max(1.5f, size * 0.03f), std::max(1.0f, size * 0.03f));
    c.fill(ellipse(cx - r * 0.45f, cy + r * 0.2f, r * 0.14f, r * 0.09f), rgb(0xff7a6a, 0.6f));
    c.fill(ellipse(cx + r * 0.45f, cy + r * 0.2f, r * 0.14f, r * 0.09f), rgb(0xff7a6a, 0.6f));
    float eyeY = cy - r * 0.02f, eyeR = r * 0.15f;
    bool happy = pose == MascotPose::Cheer;
    drawEye(c, cx - r * 0.24f, eyeY, eyeR, happy, pose == MascotPose::Surprised);
    drawEye(c, cx + r * 0.24f, eyeY, eyeR, happy, pose == MascotPose::Surprised);
    Rgba mouth = rgb(0x7a2a1a);
    float my = cy + r * 0.28f;
    switch (pose) {
        case MascotPose::Surprised:
            c.fill(ellipse(cx, my + r * 0.03f, r * 0.1f, r * 0.13f), mouth);
            break;
        case MascotPose::Sad:
            // The box keeps only the top of the ring, from 0.08r above its centre, which leaves a
            // frown. The default case keeps the bottom of a ring for a smile.
            c.fill(intersect(ring(cx, my + r * 0.2f, r * 0.16f, r * 0.06f),
                             box(cx - r, my - r, cx + r, my + r * 0.12f)),
                   mouth);
            c.fill(ellipse(cx + r * 0.3f, eyeY + r * 0.22f, r * 0.05f, r * 0.08f), rgb(0x5ab0ff));
            break;
        case MascotPose::Cheer:
            c.fill(
                intersect(circle(cx, my - r * 0.04f, r * 0.2f), box(cx - r, my - r * 0.04f, cx + r, my + r)),
                mouth);
            // Clipped to a circle 0.01r smaller than the mouth's, so a thin dark rim stays below
            // the tongue.
            c.fill(intersect(circle(cx, my + r * 0.1f, r * 0.1f), circle(cx, my - r * 0.04f, r * 0.19f)),
                   rgb(0xff6a7a));
            break;
        default:
            c.fill(intersect(ring(cx, my - r * 0.08f, r * 0.15f, r * 0.06f),
                             box(cx - r, my - r * 0.02f, cx + r, my + r)),
                   mouth);
            break;
    }
    if (pose == MascotPose::Cheer) {
        // These centres lie outside the `size` square: at size 100 the left one is 51.5 above the
        // given cy, lift included. The canvas needs a margin for them.
        drawSparkle(c, cx - r * 0.95f, cy - r * 0.95f, r * 0.2f, rgb(0xfff6a0));
        drawSparkle(c, cx + r * 0.98f, cy - r * 0.9f, r * 0.16f, rgb(0xfff6a0));
    }
}

void drawMonster(Canvas& c, float cx, float cy, float size, MonsterPose pose) {
    float r = size * 0.5f;
    Rgba body = rgb(0x8a4fd8);
    float squash = pose == MonsterPose::Flinch ? 0.9f : 1.0f;
    float tilt = pose == MonsterPose::Flinch ? -8.0f : (pose == MonsterPose::Hurt ? 5.0f : 0.0f);
    // Horns and feet first, so the body overlaps them.
    Rgba horn = rgb(0xfff0d0);
    // `side` is -1 or 1 and mirrors the horn. Only the inner base point follows `squash`, to stay
    // on the body's edge: at 0.35r across, that edge drops from about 0.63r to 0.56r above cy in
    // Flinch.
    auto hornShape = [&](float side) {
        return polygon({Vec2{cx + side * r * 0.35f, cy - r * 0.62f * squash},
                        Vec2{cx + side * r * 0.62f, cy - r * 0.5f},
                        Vec2{cx + side * r * 0.62f, cy - r * 1.0f}});
    };
    c.fill(rotated(hornShape(-1), cx, cy, tilt), horn);
    c.fill(rotated(hornShape(1), cx, cy, tilt), horn);
    c.fill(ellipse(cx - r * 0.4f, cy + r * 0.78f, r * 0.22f, r * 0.13f), darker(body, 0.35f));
    c.fill(ellipse(cx + r * 0.4f, cy + r * 0.78f, r * 0.22f, r * 0.13f), darker(body, 0.35f));
    Shape shape = rotated(ellipse(cx, cy + r * 0.05f, r * 0.82f, r * 0.75f * squash), cx, cy, tilt);
    glossyFill(c, shape, body, std::max(1.5f, size * 0.02f), size * 0.03f);
    // Cut with the tilted, squashed body so the belly patch cannot spill over its edge.
    c.fill(intersect(ellipse(cx, cy + r * 0.32f, r * 0.5f, r * 0.38f), shape), rgb(0xd8b8ff, 0.7f));
    // Face.
    float ex = r * 0.3f, ey = cy - r * 0.15f;
    Rgba ink = rgb(0x201030);
    if (pose == MonsterPose::Idle) {
        // Waiting: round eyes looking at the board and a toothy grin.
        for (float side : {-1.0f, 1.0f}) {
            // The dark rim is 1.2 pixels at any size, unlike the parts scaled by r.
            c.fill(grow(circle(cx + side * ex, ey, r * 0.2f), 1.2f), ink);
            c.fill(circle(cx + side * ex, ey, r * 0.2f), rgb(0xffffff));
            // The shift is not multiplied by `side`, so both eyes look the same way, right and
            // down.
            c.fill(circle(cx + side * ex + r * 0.04f, ey + r * 0.05f, r * 0.11f), ink);
            c.fill(circle(cx + side * ex, ey - r * 0.01f, r * 0.045f), rgb(0xffffff));
        }
        Shape grin = intersect(ellipse(cx, cy + r * 0.22f, r * 0.38f, r * 0.24f),
                               box(cx - r, cy + r * 0.22f, cx + r, cy + r));
        c.fill(grow(grin, 1.5f), rgb(0x3a1030));
        c.fill(grin, rgb(0x8a1a4a));
        c.fill(intersect(ellipse(cx, cy + r * 0.42f, r * 0.18f, r * 0.08f), grin), rgb(0xff7aa0));
        for (float side : {-1.0f, 1.0f}) {
            c.fill(polygon({Vec2{cx + side * r * 0.2f, cy + r * 0.24f},
                            Vec2{cx + side * r * 0.1f, cy + r * 0.24f},
                            Vec2{cx + side * r * 0.15f, cy + r * 0.34f}}),
                   rgb(0xffffff));
        }
        return;
    }
    if (pose == MonsterPose::Hurt) {
        // Hit and cross: eyes wide under angry brows, teeth gritted, a bead of sweat.
        for (float side : {-1.0f, 1.0f}) {
            float x = cx + side * ex;
            c.fill(grow(circle(x, ey + r * 0.02f, r * 0.18f), 1.2f), ink);
            c.fill(circle(x, ey + r * 0.02f, r * 0.18f), rgb(0xffffff));
            // Here `side` does count: both pupils move towards the middle.
            c.fill(circle(x - side * r * 0.03f, ey + r * 0.06f, r * 0.075f), ink);
            Shape brow = capsule(Vec2{x - side * r * 0.22f, ey - r * 0.3f},
                                 Vec2{x + side * r * 0.16f, ey - r * 0.14f}, r * 0.055f);
            c.fill(brow, rgb(0x2a0a3a));
        }
        Shape teeth = roundBox(cx, cy + r * 0.32f, r * 0.56f, r * 0.2f, r * 0.08f);
        c.fill(grow(teeth, 1.6f), rgb(0x3a1030));
        c.fill(teeth, rgb(0xffffff));
        c.fill(box(cx - r * 0.27f, cy + r * 0.315f, cx + r * 0.27f, cy + r * 0.33f), rgb(0x8a6a9a));
        for (float k : {-0.14f, 0.0f, 0.14f})
            c.fill(box(cx + k * r - 0.6f, cy + r * 0.23f, cx + k * r + 0.6f, cy + r * 0.41f), rgb(0x8a6a9a));
        Shape drop = unite(circle(cx + r * 0.66f, cy - r * 0.3f, r * 0.08f),
                           polygon({Vec2{cx + r * 0.59f, cy - r * 0.32f}, Vec2{cx + r * 0.66f, cy - r * 0.5f},
                                    Vec2{cx + r * 0.73f, cy - r * 0.32f}}));
        c.fill(grow(drop, 1.0f), rgb(0x2a5aa0));
        c.fill(drop, rgb(0x9ad8ff));
        return;
    }
    // Stunned: spiral eyes, tongue out, stars circling the head.
    for (float side : {-1.0f, 1.0f}) {
        float x = cx + side * ex;
        c.fill(grow(circle(x, ey, r * 0.19f), 1.2f), ink);
        c.fill(circle(x, ey, r * 0.19f), rgb(0xffffff));
        Shape spiral{[=](float px, float py) {
                         float dx = px - x, dy = py - ey;
                         float radius = std::hypot(dx, dy);
                         // `side` makes the two spirals wind in opposite directions.
                         float turn = std::atan2(dy, dx) * side / (2 * 3.14159265f) + 0.5f;  // 0–1
                         float pitch = r * 0.075f;
                         // A whole number here means the point is on the spiral's arm, which moves
                         // out one pitch per turn. With r = 100 the pitch is 7.5, so straight
                         // right of the centre (turn 0.5) the arm passes at 3.75 and 11.25. Where
                         // `turn` jumps from 1 to 0 this changes by exactly 1, so rounding hides
                         // the seam.
                         float along = radius / pitch - turn;
                         float ring = std::fabs(along - std::round(along)) * pitch;
                         // The first term gives the arm a half-width of 0.022r; the second ends it
                         // at 0.15r, inside the 0.19r white.
                         return std::max(ring - r * 0.022f, radius - r * 0.15f);
                     },
                     Bounds{x - r * 0.2f, ey - r * 0.2f, x + r * 0.2f, ey + r * 0.2f}};
        c.fill(spiral, ink);
    }
    // A wavy band with no ends of its own: the bounds set its 0.6r width. The wave is about 21
    // pixels long whatever the size, so larger monsters show more ripples.
    Shape mouth{[=](float x, float y) {
                    return std::fabs(y - (cy + r * 0.3f + r * 0.05f * std::sin((x - cx) * 0.3f))) - r * 0.04f;
                },
                Bounds{cx - r * 0.3f, cy + r * 0.2f, cx + r * 0.3f, cy + r * 0.4f}};
    c.fill(mouth, rgb(0x3a1030));
    Shape tongue = intersect(ellipse(cx + r * 0.1f, cy + r * 0.38f, r * 0.1f, r * 0.12f),
                             box(cx - r, cy + r * 0.32f, cx + r, cy + r));
    c.fill(grow(tongue, 1.0f), rgb(0x3a1030));
    c.fill(tongue, rgb(0xff7aa0));
    for (int i = 0; i < 3; ++i) {
        // Angles of 30, 150 and 270 degrees on a wide, flat ellipse read as a ring seen from the
        // side: two stars low at the sides, one high in the middle.
        float a = (i * 120.0f + 30) * 3.14159265f / 180;
        float sx = cx + r * 0.55f * std::cos(a), sy = cy - r * 0.78f + r * 0.12f * std::sin(a);
        c.fill(grow(star(sx, sy, r * 0.13f, r * 0.06f, 5, i * 20.0f), 1.0f), rgb(0x8a5a00));
        c.fill(star(sx, sy, r * 0.13f, r * 0.06f, 5, i * 20.0f), rgb(0xffe04a));
    }
}

}  // namespace assetgen
