// Plain images: the logo screen, the title, the level and loading backgrounds and the five
// level-map pictures with their winding path.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"
#include "Characters.h"
#include "MapPath.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

void starrySky(Canvas& c, const Rgba& top, const Rgba& bottom, unsigned seed, int stars) {
    c.fill(box(0, 0, static_cast<float>(c.width()), static_cast<float>(c.height())),
           linear(Vec2{0, 0}, top, Vec2{0, static_cast<float>(c.height())}, bottom));
    Lcg random(seed);
    for (int i = 0; i < stars; ++i) {
        float x = random.uniform(0, static_cast<float>(c.width())), y = random.uniform(0, c.height() * 0.75f);
        float r = random.uniform(1.0f, 3.2f);
        if (r > 2.8f) {
            drawSparkle(c, x, y, r * 3, rgb(0xfff6d0));
        } else {
            c.fill(circle(x, y, r), rgb(0xffffff, random.uniform(0.4f, 0.9f)));
        }
    }
}

void hills(Canvas& c, float baseline, float amplitude, float frequency, float phase, const Rgba& top,
           const Rgba& bottom) {
    float h = static_cast<float>(c.height());
    c.fill(Shape{[=](float x, float y) { return baseline - amplitude * std::sin(x * frequency + phase) - y; },
                 Bounds{0, baseline - amplitude, static_cast<float>(c.width()), h}},
           linear(Vec2{0, baseline - amplitude}, top, Vec2{0, h}, bottom));
}

void bokeh(Canvas& c, unsigned seed, int count, const Rgba& colour) {
    Lcg random(seed);
    for (int i = 0; i < count; ++i) {
        float x = random.uniform(0, static_cast<float>(c.width())),
              y = random.uniform(0, static_cast<float>(c.height()));
        float r = random.uniform(20, 70);
        c.fill(circle(x, y, r), withAlpha(colour, random.uniform(0.05f, 0.14f)), 1, 8);
    }
}

// The logo screen is stretched to the window, x and y apart: drawn for the common 1136
// points it is squeezed to 0.85 on the shortest window and drawn out to 1.22 on the tallest.
Canvas logoScreen() {
    Canvas c(640, 1136);
    starrySky(c, rgb(0x2a1a6a), rgb(0x8a4ad8), 11, 106);
    hills(c, 946, 35, 0.01f, 0.5f, rgb(0x5a3ab0), rgb(0x3a2080));
    hills(c, 1017, 28, 0.016f, 2.0f, rgb(0x4a2a9a), rgb(0x2a1870));
    return c;
}

// A child of the logo, so it takes the logo's stretch too: heavy letters with a thick
// outline stay readable squeezed or drawn out by a fifth.
Canvas logoText() {
    Canvas c(500, 170);
    TextStyle style = titleStyle(110);
    style.bottom = rgb(0xffb020);
    style.outline = rgb(0x6a2aa0);
    style.outlineWidth = 8;
    style.shadow = 6;
    drawText(c, "Starfall", 250, 85, style, 480);
    return c;
}

Canvas titleBackground() {
    Canvas c(640, 1136);
    starrySky(c, rgb(0x3a2a8a), rgb(0xff9ac0), 21, 120);
    // Shooting stars across the sky: the game's name.
    const float streaks[][3] = {{470, 420, 1.0f}, {200, 560, 0.8f}, {560, 660, 0.6f}, {120, 330, 0.5f}};
    for (const auto& s : streaks) {
        float x = s[0], y = s[1], k = s[2];
        for (int i = 0; i < 14; ++i) {
            float t = i / 13.0f;
            c.fill(circle(x + 150 * k * t, y - 90 * k * t, (7 * (1 - t) + 1.5f) * k),
                   rgb(0xfff6c0, 0.45f * (1 - t)), 1, 3);
        }
        c.fill(circle(x, y, 16 * k), radial(Vec2{x, y}, 16 * k, rgb(0xffffff, 0.9f), rgb(0xffd060, 0)));
        glossyFill(c, star(x, y + 1, 13 * k, 6 * k, 5, 0), rgb(0xffd02a), 1.5f, 0);
    }
    hills(c, 860, 40, 0.008f, 0.2f, rgb(0x9ae07a), rgb(0x5ab04a));
    hills(c, 950, 30, 0.013f, 2.2f, rgb(0x6ac85a), rgb(0x3a9a3a));
    // Pieces scattered on the meadow, the game's own colours.
    // Pieces scattered on the meadow, the game's own colours, clear of the toggles at the
    // lower left and the tap hint above them.
    const float spots[][3] = {{180, 1080, 1}, {270, 1045, 3}, {380, 1092, 4},
                              {470, 1048, 2}, {575, 1010, 6}, {560, 1098, 5}};
    for (const auto& s : spots) drawColourPiece(c, static_cast<int>(s[2]), s[0], s[1], 60);
    return c;
}

Canvas levelBackground() {
    Canvas c(640, 1136);
    c.fill(box(0, 0, 640, 1136), linear(Vec2{0, 0}, rgb(0x8ad0ff), Vec2{0, 1136}, rgb(0x5a6ad8)));
    bokeh(c, 31, 40, rgb(0xffffff));
    // A soft diamond lattice, barely there, so the board reads on top of it.
    c.shade([](float x, float y, const Rgba& p) {
        float u = std::fabs(std::fmod(x + y + 4000, 80.0f) - 40) / 40,
              v = std::fabs(std::fmod(x - y + 4000, 80.0f) - 40) / 40;
        float line = std::max(0.0f, 1 - std::min(u, v) * 14) * 0.06f;
        return mix(p, Rgba{1, 1, 1, 1}, line);
    });
    return c;
}

// The level's loading overlay centres this picture unscaled: it is taller than the tallest
// window (1386 points), so no window shows the level around it; shorter windows crop its
// top and bottom evenly.
constexpr int kLoadingHeight = 1400;

Canvas loadingBackground() {
    Canvas c(640, kLoadingHeight);
    starrySky(c, rgb(0x1a1050), rgb(0x6a3ab0), 41, 172);
    bokeh(c, 43, 25, rgb(0xc8a0ff));
    return c;
}

struct MapTheme {
    int ground;
    int accent;
};

const MapTheme kThemes[5] = {
    {0x7ed86a, 0x4aa83a},  // meadow
    {0x5ab86a, 0x2f7a3a},  // forest
    {0xf0c070, 0xd08a3a},  // autumn
    {0xe8f4ff, 0xa8c8ee},  // snow
    {0xffb8d8, 0xe87ab0},  // candy
};

void tree(Canvas& c, float x, float y, float s, int theme) {
    c.fill(ellipse(x, y + s * 0.55f, s * 0.45f, s * 0.12f), rgb(0x000000, 0.2f), 1, 4);
    c.fill(box(x - s * 0.08f, y, x + s * 0.08f, y + s * 0.55f, 2), rgb(0x7a4a22));
    Rgba leaf = theme == 2 ? rgb(0xe8702a)
                           : (theme == 3 ? rgb(0xf8fcff) : (theme == 4 ? rgb(0xff7ab8) : rgb(0x3a9a3a)));
    glossyFill(c, circle(x, y - s * 0.1f, s * 0.4f), leaf, 2, 0);
    glossyFill(c, circle(x - s * 0.25f, y + s * 0.08f, s * 0.28f), darker(leaf, 0.05f), 2, 0);
    glossyFill(c, circle(x + s * 0.25f, y + s * 0.08f, s * 0.28f), darker(leaf, 0.08f), 2, 0);
}

void snowman(Canvas& c, float x, float y, float s) {
    c.fill(ellipse(x, y + s * 0.5f, s * 0.4f, s * 0.1f), rgb(0x000000, 0.15f), 1, 4);
    glossyFill(c, circle(x, y + s * 0.22f, s * 0.3f), rgb(0xffffff), 1.5f, 0);
    glossyFill(c, circle(x, y - s * 0.22f, s * 0.2f), rgb(0xffffff), 1.5f, 0);
    c.fill(circle(x - s * 0.07f, y - s * 0.26f, s * 0.03f), rgb(0x202020));
    c.fill(circle(x + s * 0.07f, y - s * 0.26f, s * 0.03f), rgb(0x202020));
    c.fill(polygon({Vec2{x, y - s * 0.2f}, Vec2{x + s * 0.16f, y - s * 0.17f}, Vec2{x, y - s * 0.14f}}),
           rgb(0xff8a20));
    c.fill(box(x - s * 0.22f, y - s * 0.08f, x + s * 0.22f, y - s * 0.02f, 2), rgb(0xe03a3a));
}

void lollipop(Canvas& c, float x, float y, float s) {
    c.fill(ellipse(x, y + s * 0.55f, s * 0.25f, s * 0.08f), rgb(0x000000, 0.15f), 1, 4);
    c.fill(box(x - s * 0.04f, y, x + s * 0.04f, y + s * 0.55f, 2), rgb(0xffffff));
    Shape candy = circle(x, y - s * 0.1f, s * 0.3f);
    c.fill(grow(candy, 1.5f), rgb(0xb02a6a));
    c.fill(candy, hueWheel(x, y - s * 0.1f, 0.55f));
    c.fill(ring(x, y - s * 0.1f, s * 0.15f, s * 0.06f), rgb(0xffffff, 0.8f));
}

void mushroom(Canvas& c, float x, float y, float s) {
    c.fill(ellipse(x, y + s * 0.32f, s * 0.3f, s * 0.08f), rgb(0x000000, 0.15f), 1, 4);
    c.fill(box(x - s * 0.1f, y, x + s * 0.1f, y + s * 0.32f, 4), rgb(0xfff0d8));
    Shape cap =
        intersect(ellipse(x, y + s * 0.02f, s * 0.32f, s * 0.26f), box(x - s, y - s, x + s, y + s * 0.04f));
    glossyFill(c, cap, rgb(0xe8402a), 1.5f, 0);
    for (float dx : {-0.14f, 0.1f, 0.0f})
        c.fill(circle(x + dx * s, y - s * (dx == 0.0f ? 0.16f : 0.08f), s * 0.05f), rgb(0xffffff));
}

// The page's own kind of scenery besides trees: autumn mushrooms, snowmen, lollipops.
void sceneryPiece(Canvas& c, float x, float y, float s, int page) {
    switch (page) {
        case 2:
            mushroom(c, x, y, s);
            break;
        case 3:
            snowman(c, x, y, s);
            break;
        case 4:
            lollipop(c, x, y, s);
            break;
        default:
            tree(c, x, y, s, page);
            break;
    }
}

void flowerPatch(Canvas& c, float x, float y, Lcg& random) {
    for (int i = 0; i < 4; ++i) {
        float fx = x + random.uniform(-18, 18), fy = y + random.uniform(-10, 10);
        Rgba petal = hsv(random.uniform(0, 360), 0.5f, 1.0f);
        for (int k = 0; k < 5; ++k) {
            float a = k * 72 * 3.14159265f / 180;
            c.fill(circle(fx + 4 * std::sin(a), fy - 4 * std::cos(a), 3.2f), petal);
        }
        c.fill(circle(fx, fy, 2.4f), rgb(0xffd040));
    }
}

constexpr int kMapPages = 5;
constexpr float kMapCycle = kMapPages * kMapPageHeight;  // the pictures repeat every 5680 units

float wrapMapY(float y) { return std::fmod(std::fmod(y, kMapCycle) + kMapCycle, kMapCycle); }

// The right edge of the band the level buttons and the map's stones take up
// (level/checkPoing.xml's x range plus a button's width).
constexpr float kLevelBandRight = 555;

// The ground at map height y: each page keeps its own colour over most of its height and
// blends into the next page's over its top 40 %, with no kink where the pictures join.
Rgba groundAt(float y, bool accent) {
    y = wrapMapY(y);
    int page = static_cast<int>(y / kMapPageHeight) % kMapPages;
    float t = (y - page * kMapPageHeight) / kMapPageHeight;
    float u = std::clamp((t - 0.6f) / 0.4f, 0.0f, 1.0f);
    u = u * u * (3 - 2 * u);
    const MapTheme& here = kThemes[page];
    const MapTheme& next = kThemes[(page + 1) % kMapPages];
    return mix(rgb(accent ? here.accent : here.ground), rgb(accent ? next.accent : next.ground), u);
}

// Soft darker patches of ground, placed over the whole cycle so a patch across a join is
// drawn by both pictures the same way.
struct Patch {
    float x, y, rx, ry;
};

const std::vector<Patch>& groundPatches() {
    static const std::vector<Patch> patches = [] {
        std::vector<Patch> list;
        Lcg random(101);
        for (int i = 0; i < 300; ++i)
            list.push_back(Patch{random.uniform(0, 640), random.uniform(0, kMapCycle), random.uniform(30, 80),
                                 random.uniform(12, 30)});
        return list;
    }();
    return patches;
}

// Page `page` (0–4) of the map: picture map_<page + 1>.jpg, covering map heights
// 1136·page … 1136·(page + 1). Everything drawn across a join (ground, patches) is a
// function of the map height, so the pictures meet without a seam, also the fifth under the
// first; trees and the like stay wholly inside one picture.
Canvas mapPicture(int page) {
    Canvas c(640, 1136);
    float bottomY = kMapPageHeight * page;
    auto mapY = [&](float row) { return bottomY + (kMapPageHeight - row); };
    c.shade([&](float, float y, const Rgba&) { return groundAt(mapY(y), false); });
    Lcg random(101 + page);
    for (const Patch& patch : groundPatches()) {
        for (float shift : {-kMapCycle, 0.0f, kMapCycle}) {
            float row = kMapPageHeight - (patch.y + shift - bottomY);
            if (row < -patch.ry - 12 || row > kMapPageHeight + patch.ry + 12) continue;
            c.fill(ellipse(patch.x, row, patch.rx, patch.ry), withAlpha(groundAt(patch.y, true), 0.18f), 1,
                   10);
        }
    }
    // No path is drawn: the level positions repeat every 3072 units and the pictures every
    // 5680, so the map lays its own stones between the buttons. Trees and the like keep to the
    // right margin beside the band the buttons stand in; flowers may lie anywhere.
    // Scenery, drawn from the top down so nearer things overlap farther
    // ones, each far enough from the top and bottom edges to be drawn whole.
    struct Spot {
        float x, row, size;
        bool flowers;
    };
    std::vector<Spot> spots;
    for (int i = 0; i < 120 && spots.size() < 18; ++i) {
        Spot spot{random.uniform(20, 620), random.uniform(30, 1110), random.uniform(50, 80), i % 3 == 0};
        float drawn = spot.flowers ? 24 : spot.size * 1.4f;
        if (spot.row < drawn * 0.6f + 6 || spot.row > kMapPageHeight - drawn * 0.8f - 6) continue;
        // Trees and the like grow in the right margin only: the left one holds the map's shop
        // icon and back button, which stay put while the pictures scroll beneath them.
        if (!spot.flowers) {
            const float from = kLevelBandRight + drawn * 0.45f, to = 640 - drawn * 0.4f;
            if (from > to) continue;
            spot.x = from + (to - from) * (spot.x - 20) / 600;
        }
        bool crowded = false;
        for (const Spot& other : spots)
            crowded = crowded || std::hypot(other.x - spot.x, other.row - spot.row) < 90;
        if (!crowded) spots.push_back(spot);
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.row < b.row; });
    for (const Spot& spot : spots) {
        if (spot.flowers) {
            flowerPatch(c, spot.x, spot.row, random);
        } else if (static_cast<int>(spot.size) % 3 == 0) {
            sceneryPiece(c, spot.x, spot.row, spot.size * 1.4f, page);
        } else {
            tree(c, spot.x, spot.row, spot.size, page);
        }
    }
    return c;
}

}  // namespace

void addImages(Pack& pack) {
    pack.image("Loading_logo.jpg", logoScreen());
    pack.image("GameLogTxt.png", logoText());
    pack.image("start_bg.jpg", titleBackground());
    pack.image("ui_game_bg.jpg", levelBackground());
    pack.image("loading.jpg", loadingBackground());
    for (int page = 0; page < 5; ++page) pack.image(format("map_%d.jpg", page + 1), mapPicture(page));
}

}  // namespace assetgen
