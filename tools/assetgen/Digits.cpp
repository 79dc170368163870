// Digit families: font digits fitted inside their frames, and stroke digits for the
// smallest counters.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Art.h"
#include "Shapes.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// Bounds start inverted, so the first recorded pixel sets both ends of each axis. width() and
// height() have meaning only once a pixel has been recorded.
struct Extent {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;  // inclusive
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Extent opaqueExtent(const Canvas& c) {
    Extent e;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (c.pixel(x, y).a <= 0.004f) continue;
            e.x0 = std::min(e.x0, x);
            e.x1 = std::max(e.x1, x);
            e.y0 = std::min(e.y0, y);
            e.y1 = std::max(e.y1, y);
        }
    }
    return e;
}

// The canvas is three times the frame plus 40 pixels, so a glyph too big for its frame can still
// be measured whole: a 10 by 14 frame gets 70 by 82.
Canvas scratchDigit(int d, int w, int h, const TextStyle& style) {
    Canvas c(w * 3 + 40, h * 3 + 40);
    drawText(c, std::to_string(d), c.width() / 2.0f, c.height() / 2.0f, style);
    return c;
}

// Strokes of digit d in a unit box (x right, y down), as polylines.
using Polyline = std::vector<Vec2>;

// One step per 12 degrees, at least 4, with both ends included: 180 to 360 gives 15 steps and 16
// points. As y runs down, growing angles turn clockwise.
Polyline arc(float cx, float cy, float rx, float ry, float fromDegrees, float toDegrees) {
    Polyline points;
    int steps = std::max(4, static_cast<int>(std::fabs(toDegrees - fromDegrees) / 12));
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kPi / 180;
        points.push_back(Vec2{cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

// No point is added between the two runs: strokeShape bridges the last point of a and the first of
// b with a straight segment, which is how 0 gets its sides.
Polyline join(Polyline a, const Polyline& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Polyline> digitStrokes(int d) {
    // Angles: 0 points right, 90 down.
    switch (d) {
        case 0:
            return {join(join(arc(0.5f, 0.3f, 0.5f, 0.3f, 180, 360), arc(0.5f, 0.7f, 0.5f, 0.3f, 0, 180)),
                         {Vec2{0, 0.3f}})};
        case 1:
            return {{Vec2{0.12f, 0.24f}, Vec2{0.62f, 0}, Vec2{0.62f, 1}}};
        case 2:
            return {join(arc(0.5f, 0.28f, 0.5f, 0.28f, 195, 385), {Vec2{0, 1}, Vec2{1, 1}})};
        case 3:
            // 450 degrees is 90 after a full turn, so the upper bowl ends at its bottom, (0.5,
            // 0.5), close to where the lower one starts, (0.5, 0.46).
            return {arc(0.5f, 0.25f, 0.46f, 0.25f, 200, 450),
                    arc(0.5f, 0.73f, 0.5f, 0.27f, 270, 520),
                    {Vec2{0.3f, 0.48f}, Vec2{0.5f, 0.48f}}};
        case 4:
            return {{Vec2{0.72f, 1}, Vec2{0.72f, 0}, Vec2{0, 0.7f}, Vec2{1, 0.7f}}};
        case 5:
            return {join({Vec2{0.95f, 0}, Vec2{0.1f, 0}, Vec2{0.04f, 0.47f}},
                         arc(0.5f, 0.69f, 0.5f, 0.31f, 220, 515))};
        case 6:
            return {arc(0.5f, 0.69f, 0.5f, 0.31f, 0, 360),
                    join({Vec2{0, 0.69f}, Vec2{0, 0.45f}}, arc(0.62f, 0.45f, 0.62f, 0.45f, 180, 282))};
        case 7:
            return {{Vec2{0, 0}, Vec2{1, 0}, Vec2{0.3f, 1}}};
        case 8:
            return {arc(0.5f, 0.24f, 0.42f, 0.24f, 0, 360), arc(0.5f, 0.72f, 0.5f, 0.28f, 0, 360)};
        default: {
            // 9 is 6 turned by half a turn: the bowl centred at y 0.69 lands at 0.31. Values
            // outside 0 to 8 end here too.
            std::vector<Polyline> six = digitStrokes(6);
            for (Polyline& line : six)
                for (Vec2& p : line) p = Vec2{1 - p.x, 1 - p.y};
            return six;
        }
    }
}

Shape strokeShape(const std::vector<Polyline>& lines, float x0, float y0, float w, float h, float radius) {
    Shape shape;
    bool first = true;
    for (const Polyline& line : lines) {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            Shape piece = capsule(Vec2{x0 + line[i].x * w, y0 + line[i].y * h},
                                  Vec2{x0 + line[i + 1].x * w, y0 + line[i + 1].y * h}, radius);
            shape = first ? piece : unite(shape, piece);
            first = false;
        }
    }
    return shape;
}

}  // namespace

// The ten digits share one font size and one vertical span, so they keep a common baseline;
// sideways each is centred on its own ink. A pass draws and measures the ten, then shrinks the
// font and tries again until they fit with a pixel to spare on each side.
void addDigitFamily(Atlas& atlas, const std::string& pattern, int w, int h, const TextStyle& style) {
    TextStyle fitted = style;
    std::vector<Canvas> scratch;
    Extent family;
    for (int attempt = 0; attempt < 16; ++attempt) {
        scratch.clear();
        family = Extent{};
        int widest = 0;
        for (int d = 0; d <= 9; ++d) {
            scratch.push_back(scratchDigit(d, w, h, fitted));
            Extent e = opaqueExtent(scratch.back());
            widest = std::max(widest, e.width());
            family.y0 = std::min(family.y0, e.y0);
            family.y1 = std::max(family.y1, e.y1);
        }
        float room =
            std::min(static_cast<float>(w - 2) / widest, static_cast<float>(h - 2) / family.height());
        if (room >= 1 || fitted.size <= 6) break;
        // With w 20 and a widest digit of 24, room is at most 18 / 24 = 0.75, and size 30 drops to
        // 22. Taking off at least 1 keeps the steps whole for fractional sizes: 20.5 at 0.99 goes
        // to 19.5, not 20.
        fitted.size = std::max(6.0f, std::min(fitted.size - 1, std::floor(fitted.size * room)));
    }
    for (int d = 0; d <= 9; ++d) {
        const Canvas& source = scratch[d];
        Extent e = opaqueExtent(source);
        // Whole-pixel shifts keep the glyph as sharp as it was drawn.
        int dx = (w - e.width()) / 2 - e.x0, dy = (h - family.height()) / 2 - family.y0;
        Canvas c(w, h);
        c.draw(source, dx + source.width() / 2.0f, dy + source.height() / 2.0f);
        atlas.add(format(pattern, d), std::move(c));
    }
}

Canvas strokeGlyph(char glyph, int w, int h, const Rgba& top, const Rgba& bottom, const Rgba& outline) {
    // Ink a quarter of the width inside an outline of a ninth: the heaviest stroke that
    // keeps the counters of 0, 6, 8 and 9 open at ten pixels wide.
    const float ink = 0.12f * w, edge = 0.11f * w, border = 1.0f;
    // At w 10 this is 1 + 1.2 + 1.1 = 3.3, leaving 3.4 for the stroke's centre line, so ink and
    // outline stay a pixel inside the canvas.
    float inset = border + ink + edge;
    std::vector<Polyline> lines;
    if (glyph == ':') {
        // The point is doubled because strokeShape draws segments between pairs; a single point
        // would give no dot.
        lines = {{Vec2{0.5f, 0.3f}, Vec2{0.5f, 0.3f}}, {Vec2{0.5f, 0.78f}, Vec2{0.5f, 0.78f}}};
    } else if (glyph == '/') {
        lines = {{Vec2{1, 0}, Vec2{0, 1}}};
    } else {
        // Other characters fall to the nearest digit: a space, 16 below '0', draws 0 and a letter
        // draws 9.
        lines = digitStrokes(std::clamp(glyph - '0', 0, 9));
    }
    Canvas c(w, h);
    Shape stroke =
        strokeShape(lines, inset, inset, w - 2 * inset, h - 2 * inset, glyph == ':' ? ink * 1.2f : ink);
    c.fill(grow(stroke, edge), outline);
    c.fill(stroke, linear(Vec2{0, inset}, top, Vec2{0, h - inset}, bottom));
    return c;
}

void addStrokeDigitFamily(Atlas& atlas, const std::string& pattern, int w, int h, const Rgba& top,
                          const Rgba& bottom, const Rgba& outline) {
    for (int d = 0; d <= 9; ++d)
        atlas.add(format(pattern, d), strokeGlyph(static_cast<char>('0' + d), w, h, top, bottom, outline));
}

}  // namespace assetgen
