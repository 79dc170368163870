/*
 * Paints the pack's pictures in code: shapes given as distance functions, negative inside, are
 * filled onto a canvas from back to front, so the order of the fills decides what stays visible.
 * pieceCanvas and propCanvas choose a painter by kind number and return a finished canvas, while
 * the helpers draw onto a canvas handed to them and keep nothing between calls. Much of the look
 * comes from glossyFill, which derives outline, gradient and gloss from one base colour.
 * Coordinates are canvas units with y growing downwards, and the fixed numbers in the piece
 * painters assume a 66-unit square.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Shapes.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Softly rounded version of a sharp polygon: shrink, then grow back.
Shape rounded(const std::vector<Vec2>& points, float radius) {
    return grow(grow(polygon(points), -radius), radius);
}

// The direction must have length 1. The base lies one size behind the tip, and the perpendicular
// (-dirY, dirX) spreads its corners by 0.8 of the size to each side, so a head of size 8.4 is
// about 13.4 wide.
void drawArrowHead(Canvas& canvas, Vec2 tip, float dirX, float dirY, float size, const Rgba& colour) {
    float px = -dirY, py = dirX;
    Vec2 base{tip.x - dirX * size, tip.y - dirY * size};
    canvas.fill(rounded({tip, Vec2{base.x + px * size * 0.8f, base.y + py * size * 0.8f},
                         Vec2{base.x - px * size * 0.8f, base.y - py * size * 0.8f}},
                        size * 0.12f),
                colour);
}

// A double-headed arrow between a and b, used by the row and column marks and items.
void drawDoubleArrow(Canvas& canvas, Vec2 a, Vec2 b, float thickness, const Rgba& colour) {
    // The two points must differ, because the direction is divided by their distance.
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = std::hypot(dx, dy);
    dx /= length;
    dy /= length;
    float head = thickness * 2.0f;
    // The shaft stops 0.8 of a head short of each tip, so its blunt ends hide under the heads. For
    // the row mark, from x 33.5 to 58.5 with thickness 4.2, the head is 8.4 and the shaft runs
    // from 40.22 to 51.78.
    canvas.fill(capsule(Vec2{a.x + dx * head * 0.8f, a.y + dy * head * 0.8f},
                        Vec2{b.x - dx * head * 0.8f, b.y - dy * head * 0.8f}, thickness / 2),
                colour);
    drawArrowHead(canvas, b, dx, dy, head, colour);
    drawArrowHead(canvas, a, -dx, -dy, head, colour);
}

// Every measure is a multiple of r. The spark reaches 1.75 r above the centre and 1.35 r to its
// right, so callers place the body low and to the left: with r 20 at (31, 38) the spark ends at y
// 3 and x 58, still inside a 66-unit picture.
void drawBomb(Canvas& canvas, float cx, float cy, float r) {
    canvas.fill(offset(circle(cx, cy, r), 0, r * 0.12f), rgb(0x000000, 0.3f), 1, r * 0.25f);
    canvas.fill(circle(cx, cy, r),
                radial(Vec2{cx - r * 0.35f, cy - r * 0.35f}, r * 1.4f, rgb(0x5a5f73), rgb(0x15161c)));
    canvas.fill(roundBox(cx + r * 0.45f, cy - r * 0.8f, r * 0.55f, r * 0.4f, r * 0.08f), rgb(0x8a8fa0));
    canvas.fill(capsule(Vec2{cx + r * 0.5f, cy - r * 0.95f}, Vec2{cx + r * 0.85f, cy - r * 1.25f}, r * 0.09f),
                rgb(0xc89a5a));
    drawSparkle(canvas, cx + r * 0.9f, cy - r * 1.3f, r * 0.45f, rgb(0xffd23a));
    canvas.fill(ellipse(cx - r * 0.35f, cy - r * 0.4f, r * 0.28f, r * 0.18f), rgb(0xffffff, 0.55f));
}

void drawRainbowArcs(Canvas& canvas, float cx, float cy, float r) {
    const int colours[] = {0xff4b4b, 0xffb02e, 0xffe83a, 0x4fd65a, 0x3a8cff, 0xa45cff};
    float band = r / 7.0f;
    // Clips the rings to arches that end flat, half a band below the centre; the extra 2 units
    // keep the box from cutting the outermost ring.
    Shape upper = box(cx - r - 2, cy - r - 2, cx + r + 2, cy + band * 0.5f);
    for (int i = 0; i < 6; ++i) {
        // With r 10.5 a band is 1.5 and the rings lie at radii 9.75, 8.25 and so on down to 2.25.
        // The factor 1.05 makes neighbours overlap, so no gap shows between two colours.
        canvas.fill(intersect(ring(cx, cy, r - band * (i + 0.5f), band * 1.05f), upper), rgb(colours[i]));
    }
}

// A badge in the piece's lower right: white ring, dark edge, soft shadow.
void markBadge(Canvas& canvas, const Shape& shape, const Paint& inside) {
    canvas.fill(offset(shape, 0, 1.5f), rgb(0x000000, 0.3f), 1, 2);
    // Each layer covers the middle of the one before it: 2.5 less 1.5 leaves one unit of dark
    // edge, and 1.5 units of white stay around the inside.
    canvas.fill(grow(shape, 2.5f), rgb(0x2a1a40));
    canvas.fill(grow(shape, 1.5f), rgb(0xffffff));
    canvas.fill(shape, inside);
}

// The badge in the piece's lower right that tells which prop a tap would leave. Row and
// column differ in shape (a wide pill, a tall pill), colour and arrow, to be told apart on
// a phone at a glance.
void drawMark(Canvas& canvas, int mark) {
    if (mark <= 0) return;
    Rgba white = rgb(0xffffff);
    switch (mark) {
        case 1: {
            // With the 2.5 units of edge added by markBadge the pill reaches x 63.5 and y 62.5,
            // which still fits the 66-unit piece; a larger pill would be cut off.
            Shape pill = box(31, 42, 61, 60, 9);
            markBadge(canvas, pill, linear(Vec2{0, 42}, rgb(0xff8a3a), Vec2{0, 60}, rgb(0xe0401a)));
            drawDoubleArrow(canvas, Vec2{33.5f, 51}, Vec2{58.5f, 51}, 4.2f, white);
            break;
        }
        case 2: {
            Shape pill = box(43, 29, 61, 60, 9);
            markBadge(canvas, pill, linear(Vec2{0, 29}, rgb(0x5ab0ff), Vec2{0, 60}, rgb(0x1a5ad8)));
            drawDoubleArrow(canvas, Vec2{52, 31.5f}, Vec2{52, 57.5f}, 4.2f, white);
            break;
        }
        case 3: {
            Shape disc = circle(49.5f, 48.5f, 12.5f);
            markBadge(canvas, disc, radial(Vec2{46, 45}, 16, rgb(0xffe08a), rgb(0xff8a20)));
            drawBomb(canvas, 48.5f, 50.5f, 7.2f);
            break;
        }
        // Mark 4, and any higher number, gets the rainbow.
        default: {
            Shape disc = circle(49.5f, 48.5f, 12.5f);
            markBadge(canvas, disc, linear(Vec2{0, 36}, rgb(0xffffff), Vec2{0, 61}, rgb(0xe6e9f5)));
            // The arcs are centred 4.5 below the disc's centre because only their upper half is
            // drawn: they fill roughly y 42 to 54, which looks centred on 48.5.
            drawRainbowArcs(canvas, 49.5f, 53, 10.5f);
            break;
        }
    }
}

// Ice: a faceted crystal block with sharp chamfered corners, white to cyan, bevelled.
void drawIce(Canvas& c) {
    // A block 56 wide and 55 high whose corners are cut by 10 units each way. The 5 units left
    // free around it hold the dark edge and the shadow.
    std::vector<Vec2> outline = {Vec2{15, 5},  Vec2{51, 5},  Vec2{61, 15}, Vec2{61, 50},
                                 Vec2{51, 60}, Vec2{15, 60}, Vec2{5, 50},  Vec2{5, 15}};
    Shape body = polygon(outline);
    c.fill(offset(body, 0, 2), rgb(0x0a3050, 0.3f), 1, 3);
    c.fill(grow(body, 1.8f), rgb(0x3a8ec0));
    c.fill(body, linear(Vec2{0, 5}, rgb(0xf4feff), Vec2{0, 60}, rgb(0xa8e4fa)));
    // Bevels: light on the top and left faces, shade on the bottom and right.
    Shape inner = polygon({Vec2{19, 13}, Vec2{47, 13}, Vec2{53, 19}, Vec2{53, 46}, Vec2{47, 52}, Vec2{19, 52},
                           Vec2{13, 46}, Vec2{13, 19}});
    Shape lower = intersect(subtract(body, inner),
                            Shape{[](float x, float y) { return 66 - x - y; }, Bounds{5, 5, 61, 60}});
    c.fill(lower, rgb(0xffffff, 0.85f));
    c.fill(subtract(subtract(body, inner), lower), rgb(0x6ac0e8, 0.75f));
    c.fill(inner, linear(Vec2{0, 13}, rgb(0xe0f8ff), Vec2{0, 52}, rgb(0xb8ecff)));
    c.fill(grow(inner, 0.6f), rgb(0xffffff, 0.0f));
    // Facet lines and a glint.
    Rgba facet = rgb(0x7acef0, 0.9f);
    // The three facet lines meet at (33, 30) and end on the outline of the inner face, two of them
    // at its corners; moving that face means moving these ends too.
    c.fill(capsule(Vec2{19, 13}, Vec2{33, 30}, 0.8f), facet);
    c.fill(capsule(Vec2{33, 30}, Vec2{53, 19}, 0.8f), facet);
    c.fill(capsule(Vec2{33, 30}, Vec2{36, 52}, 0.8f), facet);
    c.fill(capsule(Vec2{18, 30}, Vec2{28, 22}, 2.4f), rgb(0xffffff, 0.8f));
    drawSparkle(c, 44, 22, 6);
    drawSparkle(c, 22, 46, 3.5f);
}

void drawClod(Canvas& c) {
    // Four overlapping circles make the bumpy outline, and the wide box added next fills the
    // notches between them along the foot.
    Shape lump =
        unite(unite(circle(33, 38, 22), circle(20, 42, 14)), unite(circle(46, 42, 14), circle(33, 26, 15)));
    lump = unite(lump, roundBox(33, 48, 50, 20, 9));
    c.fill(offset(lump, 0, 2), rgb(0x2a1808, 0.3f), 1, 3);
    c.fill(grow(lump, 2), rgb(0x4a2c12));
    c.fill(lump, linear(Vec2{0, 12}, rgb(0xb57a45), Vec2{0, 60}, rgb(0x7a4a22)));
    const float pebbles[][3] = {
        {22, 40, 3.5f}, {40, 32, 2.8f}, {34, 50, 3.2f}, {48, 46, 2.4f}, {26, 28, 2.2f}};
    for (const auto& p : pebbles) {
        c.fill(circle(p[0], p[1], p[2]), rgb(0x5a3616));
        // The highlight moves up and left by 0.3 of the radius on each axis, about 0.42 along the
        // diagonal. With its own 0.45 that makes 0.87, so it never leaves its pebble.
        c.fill(circle(p[0] - p[2] * 0.3f, p[1] - p[2] * 0.3f, p[2] * 0.45f), rgb(0xd09a66, 0.8f));
    }
    c.fill(intersect(ellipse(26, 24, 10, 5), lump), rgb(0xffffff, 0.25f));
    // A tuft of grass on top.
    Rgba grass = rgb(0x4cc04a);
    // The blades are rooted at y 14, below the lump's top at about y 11, so they seem to grow out
    // of it instead of floating above.
    c.fill(capsule(Vec2{31, 14}, Vec2{27, 5}, 2), grass);
    c.fill(capsule(Vec2{33, 14}, Vec2{35, 3}, 2), grass);
    c.fill(capsule(Vec2{35, 14}, Vec2{42, 7}, 2), grass);
}

void drawWood(Canvas& c) {
    Shape body = roundBox(33, 33, 58, 58, 6);
    c.fill(offset(body, 0, 2), rgb(0x2a1606, 0.3f), 1, 3);
    c.fill(grow(body, 2), rgb(0x5a3214));
    c.fill(body, linear(Vec2{0, 4}, rgb(0xe0a35c), Vec2{0, 62}, rgb(0xb0733a)));
    // Planks and the frame of the crate.
    Rgba seam = rgb(0x7a4820);
    for (float y : {18.0f, 33.0f, 48.0f}) c.fill(box(6, y - 0.8f, 60, y + 0.8f), seam, 0.8f);
    // Cutting a 44-unit square out of the 58-unit body leaves a frame 7 units wide. It is filled
    // after the plank seams and covers their ends.
    Shape frame = subtract(body, roundBox(33, 33, 44, 44, 3));
    c.fill(frame, linear(Vec2{0, 4}, rgb(0xc98443), Vec2{0, 62}, rgb(0x93592a)));
    c.fill(subtract(grow(roundBox(33, 33, 44, 44, 3), 1), roundBox(33, 33, 44, 44, 3)), seam);
    // Clipping the brace to the opening makes it seem to pass behind the frame, although it is
    // drawn later.
    c.fill(intersect(capsule(Vec2{12, 54}, Vec2{54, 12}, 4.5f), roundBox(33, 33, 44, 44, 3)),
           linear(Vec2{0, 10}, rgb(0xd49150), Vec2{0, 56}, rgb(0xa0642f)));
    for (auto p : {Vec2{9, 9}, Vec2{57, 9}, Vec2{9, 57}, Vec2{57, 57}}) {
        c.fill(circle(p.x, p.y, 2.4f), rgb(0x4a2a10));
        c.fill(circle(p.x - 0.6f, p.y - 0.6f, 1.0f), rgb(0xf0c890));
    }
}

void drawBlock(Canvas& c) {
    Shape body = roundBox(33, 32.5f, 57, 57, 7);
    c.fill(offset(body, 0, 2), rgb(0x101418, 0.35f), 1, 3);
    c.fill(grow(body, 2), rgb(0x3c424c));
    c.fill(body, linear(Vec2{0, 3}, rgb(0xb8c0cb), Vec2{0, 63}, rgb(0x6b737f)));
    // Bricks: two courses with offset joints.
    Rgba joint = rgb(0x4f5661);
    c.fill(box(4, 22, 62, 23.6f), joint);
    c.fill(box(4, 42, 62, 43.6f), joint);
    // The upright joints stand at x 32 in the top and bottom courses and at 18 and 46 in the
    // middle one, 14 to either side, so no joint continues from one course into the next.
    c.fill(box(32, 4, 33.6f, 22), joint);
    c.fill(box(18, 23, 19.6f, 42), joint);
    c.fill(box(46, 23, 47.6f, 42), joint);
    c.fill(box(32, 43, 33.6f, 62), joint);
    c.fill(intersect(box(6, 5, 60, 9, 3), body), rgb(0xffffff, 0.35f));
    c.fill(capsule(Vec2{42, 50}, Vec2{48, 56}, 0.8f), joint);
    c.fill(capsule(Vec2{12, 30}, Vec2{15, 36}, 0.8f), joint);
}

// Water: a deep blue pool with a wavy shore and rings of ripples; the piece standing in it
// leaves its rim to show.
void drawWater(Canvas& c) {
    // The shore is a circle whose radius swings between 27.9 and 31.1. The factor on the angle
    // must be a whole number, here seven waves, or the outline would break where atan2 jumps from
    // π to -π. The bounds of 1 to 64 must enclose the widest radius, which reaches from 1.4 to
    // 63.6.
    Shape pool{[](float x, float y) {
                   float a = std::atan2(y - 32.5f, x - 32.5f);
                   return std::hypot(x - 32.5f, y - 32.5f) - (29.5f + 1.6f * std::sin(a * 7 + 0.6f));
               },
               Bounds{1, 1, 64, 64}};
    c.fill(pool, radial(Vec2{28, 26}, 40, rgb(0x3a9aff, 0.82f), rgb(0x0a40b0, 0.88f)));
    // Taking a smaller pool out of the pool leaves only a bright rim that follows the waves. The
    // ripples below are clipped to nearly the same inner area, which keeps the widest one off the
    // rim.
    c.fill(subtract(pool, grow(pool, -2.2f)), rgb(0x9ad8ff, 0.9f));
    for (float r : {12.0f, 20.0f, 26.5f})
        c.fill(intersect(ring(32.5f, 33.5f, r, 1.1f), grow(pool, -2)), rgb(0xffffff, 0.4f));
    // A drop splashing at the top left: this is water, not glass.
    Shape drop = unite(circle(15, 17, 4), polygon({Vec2{11.6f, 15}, Vec2{15, 8}, Vec2{18.4f, 15}}));
    c.fill(drop, rgb(0xffffff, 0.85f));
    c.fill(ellipse(46, 48, 5, 2.5f), rgb(0xffffff, 0.5f));
}

void drawCupcake(Canvas& c) {
    Shape wrapper = rounded({Vec2{13, 38}, Vec2{53, 38}, Vec2{47, 61}, Vec2{19, 61}}, 2);
    c.fill(offset(wrapper, 0, 2), rgb(0x000000, 0.25f), 1, 3);
    // The wrapper's shadow was laid down just before, so glossyFill is told to add none; the cream
    // further down keeps a small one that falls on the wrapper.
    glossyFill(c, wrapper, rgb(0xff7aa8), 2, 0);
    for (float x : {22.0f, 30.0f, 38.0f, 46.0f})
        c.fill(capsule(Vec2{x - 2, 40}, Vec2{x - 4, 59}, 1.2f), rgb(0xffffff, 0.45f));
    // Three ellipses, each narrower and higher than the last, are joined before filling, so one
    // outline and one gradient run over the whole swirl.
    Shape cream =
        unite(unite(ellipse(33, 36, 24, 8.5f), ellipse(33, 28, 18, 7.5f)), ellipse(33, 21, 11, 6.5f));
    glossyFill(c, cream, rgb(0xfff3f8), 2, 1);
    // The cherry and its stalk stay a few pixels inside the picture's top.
    glossyFill(c, circle(36, 12, 5.5f), rgb(0xe8283c), 1.5f, 0);
    c.fill(capsule(Vec2{37, 7}, Vec2{41.5f, 3.5f}, 1.0f), rgb(0x3a8a2a));
    for (auto p : {Vec2{22, 32}, Vec2{40, 26}, Vec2{30, 23}, Vec2{45, 35}})
        c.fill(capsule(p, Vec2{p.x + 3, p.y - 1}, 1.1f), rgb(0x3aa0ff));
}

void drawDonut(Canvas& c) {
    // The hole is cut from the shape itself, so the shadow, outline and gradient all leave it
    // open.
    Shape dough = subtract(circle(33, 34, 27), circle(33, 34, 9));
    c.fill(offset(dough, 0, 2), rgb(0x000000, 0.25f), 1, 3);
    glossyFill(c, dough, rgb(0xd9954a), 2, 0);
    // The icing's edge waves between radius 19.8 and 24.2, inside the dough's 27, and its hole of
    // 11 is wider than the dough's 9, so dough shows on both sides. As with the water, the wave
    // count must be whole for the edge to close.
    Shape icing = subtract(Shape{[](float x, float y) {
                                     float a = std::atan2(y - 32, x - 33);
                                     return std::hypot(x - 33, y - 32) - (22 + 2.2f * std::sin(a * 7));
                                 },
                                 Bounds{7, 6, 59, 58}},
                           circle(33, 33, 11));
    c.fill(icing, linear(Vec2{0, 8}, rgb(0xffa3cc), Vec2{0, 56}, rgb(0xff5fa0)));
    c.fill(intersect(ellipse(24, 18, 10, 5), icing), rgb(0xffffff, 0.5f));
    const int colours[] = {0xffffff, 0xffe14a, 0x4ad1ff, 0x7cff6a, 0xffffff, 0xffe14a, 0x4ad1ff};
    for (int i = 0; i < 7; ++i) {
        // Seven sprinkles spread evenly, about 51 degrees apart. Radius 16 runs between the hole's
        // edge at 11 and the innermost dip of the icing at 19.8.
        float a = i * 2 * kPi / 7 + 0.4f;
        float x = 33 + 16 * std::cos(a), y = 33 + 16 * std::sin(a);
        c.fill(capsule(Vec2{x - 2, y}, Vec2{x + 2, y - 1.5f}, 1.2f), rgb(colours[i]));
    }
}

void drawIceCream(Canvas& c) {
    Shape cone = rounded({Vec2{18, 35}, Vec2{48, 35}, Vec2{33, 61}}, 2);
    c.fill(offset(cone, 0, 2), rgb(0x000000, 0.25f), 1, 3);
    glossyFill(c, cone, rgb(0xe7b06a), 2, 0);
    // The two strokes mirror each other about x 33, since 14 + k and 52 - k add up to 66. Stepping
    // k by 8 crosses them into a waffle pattern, and the clip trims the ends that overshoot the
    // cone.
    for (float k : {0.0f, 8.0f, 16.0f}) {
        c.fill(intersect(capsule(Vec2{14 + k, 30}, Vec2{40 + k, 62}, 0.9f), cone), rgb(0xa8702e));
        c.fill(intersect(capsule(Vec2{52 - k, 30}, Vec2{26 - k, 62}, 0.9f), cone), rgb(0xa8702e));
    }
    // The scoops go from bottom to top, so each one overlaps what it rests on; this one reaches
    // down to y 43.5 and hides the cone's upper edge at 35.
    glossyFill(c, circle(33, 30, 13.5f), rgb(0x7fe0b0), 2, 0);
    glossyFill(c, circle(33, 18, 10.5f), rgb(0xff8fb0), 2, 0);
    glossyFill(c, circle(35.5f, 7.5f, 3.8f), rgb(0xe8283c), 1.2f, 0);
}

void drawCherries(Canvas& c) {
    Rgba stem = rgb(0x3f8a2a);
    c.fill(capsule(Vec2{20, 42}, Vec2{34, 8}, 1.8f), stem);
    c.fill(capsule(Vec2{46, 44}, Vec2{34, 8}, 1.8f), stem);
    c.fill(grow(ellipse(43, 10, 9, 4.5f), 0), rgb(0x5ccf3a));
    c.fill(capsule(Vec2{36, 10}, Vec2{50, 10}, 0.6f), rgb(0x2f7a1a));
    // The fruit is drawn after the stems to cover their lower ends. With their outlines the two
    // cherries overlap by about 3 units, and the right one, drawn second, lies in front.
    for (auto p : {Vec2{19, 47}, Vec2{46, 48}}) {
        c.fill(offset(circle(p.x, p.y, 14), 0, 2), rgb(0x000000, 0.25f), 1, 3);
        glossyFill(c, circle(p.x, p.y, 13), rgb(0xe3182e), 2, 0);
    }
}

void drawMelon(Canvas& c) {
    // The 2 × 2 fruit: a striped melon with leaves; the game adds three flowers on it.
    Shape body = ellipse(65, 70, 57, 52);
    c.fill(offset(body, 0, 3), rgb(0x000000, 0.3f), 1, 5);
    c.fill(grow(body, 2.5f), rgb(0x1f5a1a));
    c.fill(body, radial(Vec2{48, 52}, 80, rgb(0x9be86a), rgb(0x3c9a2c)));
    for (int i = -3; i <= 3; ++i) {
        float k = static_cast<float>(i);
        // A stripe is every point within 3.2 units sideways of a curve. At y 72 the curves are 16
        // apart, from x 17 to 113, and they draw together towards the top and bottom like lines on
        // a globe. The floor of 0.05 keeps the square root from a negative value, and keeps the
        // stripes about 3.6 apart where they would otherwise merge into one point.
        Shape stripe{[k](float x, float y) {
                         float curve =
                             65 + k * 16 * std::sqrt(std::max(0.05f, 1 - ((y - 72) / 54) * ((y - 72) / 54)));
                         return std::fabs(x - curve) - 3.2f;
                     },
                     Bounds{5, 16, 125, 128}};
        c.fill(intersect(stripe, body), rgb(0x2d7a22, 0.8f));
    }
    c.fill(intersect(ellipse(45, 42, 22, 12), body), rgb(0xffffff, 0.35f));
    c.fill(capsule(Vec2{65, 20}, Vec2{70, 6}, 3), rgb(0x7a5a2a));
    glossyFill(c, rotated(ellipse(84, 14, 16, 7), 84, 14, -20), rgb(0x5cd040), 1.5f, 0);
    glossyFill(c, rotated(ellipse(48, 14, 13, 6), 48, 14, 25), rgb(0x4cbc36), 1.5f, 0);
}

}  // namespace

Rgba hsv(float hue, float s, float v, float alpha) {
    // fmod keeps the sign of its input, so 360 is added and the result folded again: -30 becomes
    // 330 and then 5.5. Any finite hue is accepted.
    hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
    int sector = static_cast<int>(hue);
    float f = hue - sector;
    // For hue 90 with full saturation and value, the sector is 1 and f is 0.5, so p is 0 and q is
    // 0.5, which gives (0.5, 1, 0), a yellowish green.
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return Rgba{v, t, p, alpha};
        case 1:
            return Rgba{q, v, p, alpha};
        case 2:
            return Rgba{p, v, t, alpha};
        case 3:
            return Rgba{p, q, v, alpha};
        case 4:
            return Rgba{t, p, v, alpha};
        default:
            return Rgba{v, p, q, alpha};
    }
}

Paint hueWheel(float cx, float cy, float saturation, float value) {
    // The centre and levels are captured by value because the returned paint is used after this
    // call ends.
    return [=](float x, float y) {
        // Swapping the arguments of atan2 and negating y puts 0 at the top and lets the angle grow
        // clockwise. Points on the left come out negative, such as -90, and hsv wraps them to 270.
        float angle = std::atan2(x - cx, -(y - cy)) * 180.0f / kPi;
        return hsv(angle, saturation, value);
    };
}

// Numbers outside 1 to 6 fall through to teal, just as colourShape falls through to the heart. The
// two switches must stay in step, or a colour would lose its own shape.
Rgba pieceColour(int colour) {
    switch (colour) {
        case 1:
            return rgb(0xf03a3f);  // red circle
        case 2:
            return rgb(0x2f80f0);  // blue square
        case 3:
            return rgb(0x36c44a);  // green diamond
        case 4:
            return rgb(0xffc21f);  // yellow star
        case 5:
            return rgb(0xa24ff0);  // purple triangle
        case 6:
            return rgb(0xff8420);  // orange hexagon
        default:
            return rgb(0x1fc9c0);  // teal heart
    }
}

Shape colourShape(int colour, float cx, float cy, float size) {
    // The radius is 0.42 of the box and not half, which leaves a margin for outline and shadow.
    // Each shape then scales it to look about equally large: for size 60 the circle is 50.4 across
    // but the square only 40.8.
    float r = size * 0.42f;
    switch (colour) {
        case 1:
            return circle(cx, cy, r);
        case 2:
            return roundBox(cx, cy, r * 1.62f, r * 1.62f, r * 0.3f);
        case 3:
            return rounded(polygonPoints(cx, cy - r * 0.02f, r * 1.06f, 4, 0), r * 0.12f);
        case 4:
            return rounded(starPoints(cx, cy + r * 0.06f, r * 1.14f, r * 0.55f, 5, 0), r * 0.1f);
        case 5:
            return rounded(polygonPoints(cx, cy + r * 0.2f, r * 1.2f, 3, 0), r * 0.16f);
        case 6:
            return rounded(polygonPoints(cx, cy, r * 1.04f, 6, 0), r * 0.1f);
        default:
            return heart(cx, cy + r * 0.02f, r * 2.0f);
    }
}

void glossyFill(Canvas& canvas, const Shape& shape, const Rgba& base, float outline, float shadow) {
    // The gradient and the gloss are laid out from the shape's bounds, so a hand-made shape with
    // loose bounds gets paler or shifted shading.
    float top = shape.bounds.y0, bottom = shape.bounds.y1, h = bottom - top;
    // The shadow is cast by the shape with its outline added; cast by the bare shape, it would
    // mostly vanish beneath that outline. Zero for either value leaves that layer out.
    if (shadow > 0)
        canvas.fill(offset(grow(shape, outline), 0, shadow), rgb(0x000000, 0.28f), 1, shadow * 1.5f);
    if (outline > 0) canvas.fill(grow(shape, outline), darker(base, 0.5f));
    canvas.fill(shape, linear(Vec2{0, top}, lighter(base, 0.3f), Vec2{0, bottom}, darker(base, 0.18f)));
    // Gloss: the upper part of the shape, shrunk, fading downwards.
    Shape gloss = intersect(grow(shape, -std::max(1.5f, h * 0.07f)),
                            box(shape.bounds.x0, top, shape.bounds.x1, top + h * 0.48f));
    // For a shape 50 high the gloss is inset by 3.5 and cut 24 below the top, while its gradient
    // reaches the faintest value at 25, so the cut edge hardly shows.
    canvas.fill(gloss,
                linear(Vec2{0, top}, rgb(0xffffff, 0.6f), Vec2{0, top + h * 0.5f}, rgb(0xffffff, 0.05f)));
}

void drawColourPiece(Canvas& canvas, int colour, float cx, float cy, float size) {
    Shape shape = colourShape(colour, cx, cy, size);
    // Outline and shadow scale with the piece but have a floor, so small pieces keep a readable
    // edge: size 60 gives 2.1 for both, while size 30 gives 1.05 and the outline is raised to 1.2.
    glossyFill(canvas, shape, pieceColour(colour), std::max(1.2f, size * 0.035f),
               std::max(1.0f, size * 0.035f));
    canvas.fill(ellipse(cx - size * 0.14f, cy - size * 0.17f, size * 0.09f, size * 0.055f),
                rgb(0xffffff, 0.85f));
}

Canvas pieceCanvas(int kind, int mark) {
    // This kind covers two cells each way, so it has its own larger canvas. It returns before the
    // mark is drawn, and the mark is ignored.
    if (kind == 1001) {
        Canvas fruit(130, 130);
        drawMelon(fruit);
        return fruit;
    }
    Canvas c(kPieceSize, kPieceSize);
    switch (kind) {
        case 8:
            drawIce(c);
            break;
        case 10:
            drawClod(c);
            break;
        case 11:
            drawWood(c);
            break;
        case 12:
            drawBlock(c);
            break;
        case 13:
            drawWater(c);
            break;
        case 2002:
            drawCupcake(c);
            break;
        case 2003:
            drawDonut(c);
            break;
        case 2004:
            drawIceCream(c);
            break;
        case 2005:
            drawCherries(c);
            break;
        // Every kind not listed is taken as a colour number, so an unknown one still yields a
        // picture, the teal heart.
        default:
            drawColourPiece(c, kind, 33, 33, 60);
            break;
    }
    // The mark goes on last so that the piece cannot cover it.
    drawMark(c, mark);
    return c;
}

Canvas propCanvas(int kind) {
    Canvas c(kPieceSize, kPieceSize);
    if (kind == 3) {
        // A hot glow and a rim of light keep the dark bomb readable on the dark board.
        c.fill(circle(33, 36, 30), radial(Vec2{33, 36}, 30, rgb(0xffd060, 0.95f), rgb(0xff6020, 0.0f)));
        c.fill(circle(31, 38, 22), rgb(0xffe6a0, 0.9f));
        drawBomb(c, 31, 38, 20);
        return c;
    }
    if (kind == 1 || kind == 2) {
        // A rocket along the line it clears: lying for a row, standing for a column.
        c.fill(circle(33, 33, 31), radial(Vec2{33, 33}, 31, rgb(0xfff2a0, 0.9f), rgb(0xffb020, 0.0f)));
        // Kind 1 clears a row and flies to the right, heading 90; kind 2 keeps the upright heading
        // 0.
        drawRocket(c, 33, 33, 58, kind == 1 ? 90.0f : 0.0f);
        return c;
    }
    // Colour clear (kinds 4–9, colour kind − 3): a rainbow orb around the colour's shape.
    int colour = std::clamp(kind - 3, 1, 6);
    c.fill(offset(circle(33, 32.5f, 28.5f), 0, 2), rgb(0x000000, 0.3f), 1, 3);
    c.fill(circle(33, 32.5f, 30), rgb(0x402060));
    // The pale disc of radius 19 drawn next hides the middle of the wheel and leaves a rainbow
    // band about 9 units wide.
    c.fill(circle(33, 32.5f, 28.5f), hueWheel(33, 32.5f));
    c.fill(circle(33, 33, 19), radial(Vec2{30, 28}, 22, rgb(0xffffff), rgb(0xdfe4f4)));
    drawColourPiece(c, colour, 33, 34, 30);
    c.fill(intersect(ellipse(24, 14, 12, 6), circle(33, 33, 29)), rgb(0xffffff, 0.55f));
    drawSparkle(c, 54, 12, 6);
    return c;
}

void drawRocket(Canvas& canvas, float cx, float cy, float length, float heading) {
    // Drawn pointing right in a 66-unit box, then turned: heading 90 points right, 0 up.
    float k = length / 58.0f;
    auto at = [&](float x, float y) { return Vec2{cx + (x - 33) * k, cy + (y - 33) * k}; };
    auto turn = [&](const Shape& shape) { return rotated(shape, cx, cy, heading - 90); };
    Shape flame = turn(unite(ellipse(at(14, 33).x, at(14, 33).y, 10 * k, 6 * k),
                             polygon({at(4, 33), at(14, 27), at(14, 39)})));
    canvas.fill(flame, linear(at(4, 33), rgb(0xff5a10, 0.2f), at(20, 33), rgb(0xffe060)));
    canvas.fill(turn(ellipse(at(16, 33).x, at(16, 33).y, 5 * k, 3 * k)), rgb(0xffffff, 0.9f));
    Shape fins = turn(unite(polygon({at(17, 25), at(29, 25), at(21, 14), at(13, 14)}),
                            polygon({at(17, 41), at(29, 41), at(21, 52), at(13, 52)})));
    // glossyFill shades from top to bottom after the turn, so the light falls from above whatever
    // the heading.
    glossyFill(canvas, fins, rgb(0xf03a3f), 1.5f * k, 1);
    Shape body = turn(unite(box(at(17, 24).x, at(17, 24).y, at(46, 42).x, at(46, 42).y, 7 * k),
                            rounded({at(42, 24), at(61, 33), at(42, 42)}, 1.5f * k)));
    glossyFill(canvas, body, rgb(0xf4f6ff), 1.5f * k, 1);
    // The cut box is turned together with the body, so the red part stays on the tip at every
    // heading.
    Shape nose = intersect(body, turn(box(at(47, 0).x, at(47, 0).y, at(66, 66).x, at(66, 66).y)));
    canvas.fill(nose, linear(at(47, 24), rgb(0xff6a5a), at(47, 42), rgb(0xc8202a)));
    canvas.fill(turn(box(at(22, 24).x, at(22, 24).y, at(26, 42).x, at(26, 42).y)), rgb(0xf03a3f));
    Vec2 window = at(37, 33);
    canvas.fill(circle(window.x, window.y, 5.6f * k), rgb(0x2a3a6a));
    canvas.fill(circle(window.x, window.y, 4.2f * k),
                radial(Vec2{window.x - 1.5f * k, window.y - 1.5f * k}, 5 * k, rgb(0xbfe8ff), rgb(0x2a7ae0)));
    canvas.fill(circle(window.x - 1.4f * k, window.y - 1.4f * k, 1.3f * k), rgb(0xffffff, 0.9f));
}

void drawCoin(Canvas& canvas, float cx, float cy, float r) {
    canvas.fill(offset(circle(cx, cy, r), 0, r * 0.1f), rgb(0x000000, 0.3f), 1, r * 0.2f);
    // The dark disc stays visible as a rim of 0.1 r around the face, 2 units for a coin of radius
    // 20.
    canvas.fill(circle(cx, cy, r), rgb(0xa86a08));
    canvas.fill(circle(cx, cy, r * 0.9f),
                linear(Vec2{0, cy - r}, rgb(0xfff07a), Vec2{0, cy + r}, rgb(0xf0a418)));
    canvas.fill(ring(cx, cy, r * 0.68f, r * 0.08f), rgb(0xc88010));
    canvas.fill(rounded(starPoints(cx, cy, r * 0.48f, r * 0.22f, 5, 0), r * 0.04f), rgb(0xd08c12));
    canvas.fill(intersect(ellipse(cx - r * 0.3f, cy - r * 0.45f, r * 0.35f, r * 0.18f), circle(cx, cy, r)),
                rgb(0xffffff, 0.6f));
}

void drawHeart(Canvas& canvas, float cx, float cy, float size, const Rgba& colour) {
    // The floors take over for small hearts: the outline stays at 1.2 below size 24 and the shadow
    // at 1 below size 25.
    glossyFill(canvas, heart(cx, cy, size), colour, std::max(1.2f, size * 0.05f),
               std::max(1.0f, size * 0.04f));
    canvas.fill(ellipse(cx - size * 0.2f, cy - size * 0.18f, size * 0.1f, size * 0.07f), rgb(0xffffff, 0.8f));
}

void drawSparkle(Canvas& canvas, float cx, float cy, float r, const Rgba& colour) {
    // The glow fades to nothing at its own edge, so no disc outline shows behind the star.
    canvas.fill(circle(cx, cy, r * 0.9f),
                radial(Vec2{cx, cy}, r * 0.9f, withAlpha(colour, 0.5f), withAlpha(colour, 0)));
    canvas.fill(star(cx, cy, r, r * 0.22f, 4, 0), colour);
}

Canvas buttonFace(int w, int h, const Rgba& base, ButtonState state, float cornerRadius) {
    Canvas c(w, h);
    // Any negative radius, the default among them, asks for a corner of 0.42 of the height; zero
    // is taken as given.
    float radius = cornerRadius < 0 ? h * 0.42f : cornerRadius;
    Rgba colour = base;
    float sink = 0;
    if (state == ButtonState::Pressed) {
        colour = darker(base, 0.18f);
        sink = 2;
    } else if (state == ButtonState::Disabled) {
        colour = rgb(0x9aa0a8);
    }
    Shape face = box(4, 3 + sink, w - 4.0f, h - 6.0f + sink, radius);
    // The lip moves down by 3 less the sink, so its lower edge stays at h - 3 in each state. When
    // pressed, the face drops 2 units onto a lip that stands still.
    c.fill(offset(face, 0, 3 - sink), darker(colour, 0.55f));
    c.fill(offset(face, 0, 4 - sink), rgb(0x000000, 0.25f), 1, 3);
    c.fill(grow(face, 1.5f), darker(colour, 0.5f));
    c.fill(face,
           linear(Vec2{0, 3 + sink}, lighter(colour, 0.28f), Vec2{0, h - 6 + sink}, darker(colour, 0.1f)));
    // The face is h - 9 high and the gloss covers its upper 45 percent: for h 60 the face runs
    // from 3 to 54 and the gloss ends near 26, or 2 lower when pressed.
    Shape gloss = intersect(grow(face, -3), box(0, 0, static_cast<float>(w), 3 + sink + (h - 9) * 0.45f));
    c.fill(gloss, linear(Vec2{0, 3 + sink}, rgb(0xffffff, 0.55f), Vec2{0, 3 + sink + (h - 9) * 0.45f},
                         rgb(0xffffff, 0.1f)));
    return c;
}

Canvas roundButton(int size, const Rgba& base, ButtonState state,
                   const std::function<void(Canvas&, float, float, float)>& icon) {
    Canvas c(size, size);
    float r = size / 2.0f - 4;
    Rgba colour = state == ButtonState::Disabled
                      ? rgb(0x9aa0a8)
                      : (state == ButtonState::Pressed ? darker(base, 0.2f) : base);
    float sink = state == ButtonState::Pressed ? 2.0f : 0.0f;
    // The centre sits one unit high to make room for the lip, which ends at size - 2 in every
    // state. For size 80 the radius is 36: 39 + 36 + 3 at rest and 41 + 36 + 1 when pressed both
    // give 78.
    float cx = size / 2.0f, cy = size / 2.0f - 1 + sink;
    c.fill(offset(circle(cx, cy, r), 0, 3 - sink), darker(colour, 0.55f));
    c.fill(grow(circle(cx, cy, r), 1.5f), darker(colour, 0.5f));
    c.fill(circle(cx, cy, r), radial(Vec2{cx - r * 0.3f, cy - r * 0.4f}, r * 1.6f, lighter(colour, 0.35f),
                                     darker(colour, 0.15f)));
    c.fill(intersect(ellipse(cx, cy - r * 0.5f, r * 0.7f, r * 0.38f), circle(cx, cy, r)),
           rgb(0xffffff, 0.35f));
    // An empty function leaves the face blank. The icon receives the sunk centre and so moves with
    // the face, but it is not told the state and cannot grey itself when disabled.
    if (icon) icon(c, cx, cy, r);
    return c;
}

Canvas panel(int w, int h, const Rgba& border, const Rgba& inside, float cornerRadius) {
    Canvas c(w, h);
    Shape outer = box(3, 3, w - 3.0f, h - 6.0f, cornerRadius);
    c.fill(offset(outer, 0, 3), rgb(0x000000, 0.3f), 1, 4);
    c.fill(grow(outer, 1), darker(border, 0.45f));
    c.fill(outer,
           linear(Vec2{0, 0}, lighter(border, 0.25f), Vec2{0, static_cast<float>(h)}, darker(border, 0.15f)));
    // The border is 9 units wide, 1.5 of them taken by the dark line around the inside. Together
    // with the outer margins, a panel must be more than 24 wide and 27 high for any inside to
    // remain.
    Shape inner = grow(outer, -9);
    c.fill(grow(inner, 1.5f), darker(border, 0.35f));
    c.fill(inner, linear(Vec2{0, 0}, lighter(inside, 0.12f), Vec2{0, static_cast<float>(h)}, inside));
    c.fill(intersect(grow(outer, -2), box(0, 0, static_cast<float>(w), 14)), rgb(0xffffff, 0.25f));
    return c;
}

TextStyle titleStyle(float size) {
    TextStyle s;
    s.size = size;
    s.top = rgb(0xffffff);
    s.bottom = rgb(0xffd24a);
    s.outline = rgb(0x7a3a12);
    // The division is cut to a whole number and kept at 1 or more: size 44 gives an outline of 4,
    // size 30 gives 2, and very small text still has one.
    s.outlineWidth = std::max(1, static_cast<int>(size / 11));
    s.shadow = std::max(1.0f, size / 14);
    return s;
}

TextStyle captionStyle(float size) {
    TextStyle s;
    s.size = size;
    s.top = rgb(0xffffff);
    s.bottom = rgb(0xeef4ff);
    s.outline = rgb(0x28305a);
    s.outlineWidth = std::max(1, static_cast<int>(size / 12));
    s.shadow = std::max(1.0f, size / 16);
    return s;
}

// Equal top and bottom colours make the gradient flat; outline and shadow keep the defaults of
// TextStyle.
TextStyle inkStyle(float size, const Rgba& colour) {
    TextStyle s;
    s.size = size;
    s.top = colour;
    s.bottom = colour;
    return s;
}

Canvas caption(const std::string& text, int w, int h, const TextStyle& style) {
    Canvas c(w, h);
    drawText(c, text, w / 2.0f, h / 2.0f, style, static_cast<float>(w - 4));
    return c;
}

// The pattern is used as a printf format and must hold one conversion that takes an int. Results
// longer than 255 characters are cut to fit the buffer.
std::string format(const std::string& pattern, int value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
    return buffer;
}

// Both numbers are used in the order given, and the pattern needs int conversions to match; the
// same length limit applies.
std::string format(const std::string& pattern, int a, int b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), a, b);
    return buffer;
}

}  // namespace assetgen
