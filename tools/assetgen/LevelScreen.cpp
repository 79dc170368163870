// The level screen around the board: score bar, steps, targets, the item bar, the settings
// buttons, the monster and the mascot, the colour choice and the praise words.
#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

using Icon = std::function<void(Canvas&, float, float, float)>;

void hammerIcon(Canvas& c, float cx, float cy, float r) {
    Shape handle =
        rotated(box(cx - r * 0.09f, cy - r * 0.15f, cx + r * 0.09f, cy + r * 0.75f, r * 0.06f), cx, cy, 40);
    c.fill(grow(handle, 1.5f), rgb(0x4a2a10));
    c.fill(handle, rgb(0xc8884a));
    Shape head =
        rotated(box(cx - r * 0.5f, cy - r * 0.5f, cx + r * 0.5f, cy - r * 0.12f, r * 0.08f), cx, cy, 40);
    glossyFill(c, head, rgb(0x8a94a8), 1.5f, 0);
}

void lineIcon(Canvas& c, float cx, float cy, float r, bool vertical) {
    Rgba colour = rgb(0xffffff);
    Shape beam = vertical ? roundBox(cx, cy, r * 0.32f, r * 1.5f, r * 0.16f)
                          : roundBox(cx, cy, r * 1.5f, r * 0.32f, r * 0.16f);
    c.fill(grow(beam, r * 0.12f), rgb(0xffe060, 0.6f), 1, 4);
    c.fill(beam, colour);
    for (float side : {-1.0f, 1.0f}) {
        Vec2 tip = vertical ? Vec2{cx, cy + side * r * 0.95f} : Vec2{cx + side * r * 0.95f, cy};
        Vec2 b1 = vertical ? Vec2{cx - r * 0.38f, cy + side * r * 0.5f}
                           : Vec2{cx + side * r * 0.5f, cy - r * 0.38f};
        Vec2 b2 = vertical ? Vec2{cx + r * 0.38f, cy + side * r * 0.5f}
                           : Vec2{cx + side * r * 0.5f, cy + r * 0.38f};
        c.fill(grow(polygon({tip, b1, b2}), 1.0f), rgb(0xb02020));
        c.fill(polygon({tip, b1, b2}), colour);
    }
}

void brushIcon(Canvas& c, float cx, float cy, float r) {
    Shape handle =
        rotated(box(cx - r * 0.1f, cy - r * 0.05f, cx + r * 0.1f, cy + r * 0.8f, r * 0.08f), cx, cy, -35);
    c.fill(grow(handle, 1.5f), rgb(0x3a1a50));
    c.fill(handle, rgb(0xb070ff));
    Shape ferrule = rotated(box(cx - r * 0.16f, cy - r * 0.25f, cx + r * 0.16f, cy - r * 0.02f), cx, cy, -35);
    c.fill(ferrule, rgb(0xd0d4e0));
    Shape tip = rotated(ellipse(cx, cy - r * 0.48f, r * 0.2f, r * 0.3f), cx, cy, -35);
    c.fill(tip, hueWheel(cx, cy - r * 0.4f));
    c.fill(circle(cx - r * 0.55f, cy + r * 0.45f, r * 0.14f), rgb(0x38c0ff));
    c.fill(circle(cx - r * 0.3f, cy + r * 0.65f, r * 0.1f), rgb(0xff4a70));
}

void shuffleIcon(Canvas& c, float cx, float cy, float r) {
    Rgba colour = rgb(0xffffff);
    for (int k = 0; k < 2; ++k) {
        float start = k * 180.0f;
        Shape arc = intersect(ring(cx, cy, r * 0.55f, r * 0.2f),
                              rotated(box(cx - r, cy - r, cx + r * 0.02f, cy + r), cx, cy, start + 20));
        c.fill(grow(arc, 1.2f), rgb(0x1a5a20));
        c.fill(arc, colour);
        float a = (start + 20) * 3.14159265f / 180.0f;
        Vec2 tip{cx + r * 0.55f * std::sin(a) + r * 0.3f * std::cos(a),
                 cy - r * 0.55f * std::cos(a) + r * 0.3f * std::sin(a)};
        Vec2 p1{cx + r * 0.3f * std::sin(a), cy - r * 0.3f * std::cos(a)};
        Vec2 p2{cx + r * 0.82f * std::sin(a), cy - r * 0.82f * std::cos(a)};
        c.fill(grow(polygon({tip, p1, p2}), 1.2f), rgb(0x1a5a20));
        c.fill(polygon({tip, p1, p2}), colour);
    }
}

void gearIcon(Canvas& c, float cx, float cy, float r) {
    Shape gear = circle(cx, cy, r * 0.5f);
    for (int i = 0; i < 8; ++i)
        gear = unite(
            gear, rotated(roundBox(cx, cy - r * 0.55f, r * 0.26f, r * 0.3f, r * 0.05f), cx, cy, i * 45.0f));
    gear = subtract(gear, circle(cx, cy, r * 0.2f));
    c.fill(grow(gear, 1.5f), rgb(0x203050));
    c.fill(gear, linear(Vec2{0, cy - r}, rgb(0xffffff), Vec2{0, cy + r}, rgb(0xcfd8ea)));
}

void noteIcon(Canvas& c, float cx, float cy, float r) {
    Rgba ink = rgb(0xffffff);
    Rgba edge = rgb(0x203050);
    Shape note =
        unite(unite(ellipse(cx - r * 0.28f, cy + r * 0.38f, r * 0.22f, r * 0.17f),
                    ellipse(cx + r * 0.32f, cy + r * 0.28f, r * 0.22f, r * 0.17f)),
              unite(unite(box(cx - r * 0.1f, cy - r * 0.5f, cx - r * 0.02f, cy + r * 0.38f),
                          box(cx + r * 0.5f, cy - r * 0.6f, cx + r * 0.58f, cy + r * 0.28f)),
                    polygon({Vec2{cx - r * 0.1f, cy - r * 0.5f}, Vec2{cx + r * 0.58f, cy - r * 0.62f},
                             Vec2{cx + r * 0.58f, cy - r * 0.42f}, Vec2{cx - r * 0.1f, cy - r * 0.3f}})));
    c.fill(grow(note, 1.5f), edge);
    c.fill(note, ink);
}

void speakerIcon(Canvas& c, float cx, float cy, float r, bool waves) {
    Shape body = unite(box(cx - r * 0.55f, cy - r * 0.2f, cx - r * 0.25f, cy + r * 0.2f, r * 0.04f),
                       polygon({Vec2{cx - r * 0.3f, cy - r * 0.2f}, Vec2{cx + r * 0.1f, cy - r * 0.55f},
                                Vec2{cx + r * 0.1f, cy + r * 0.55f}, Vec2{cx - r * 0.3f, cy + r * 0.2f}}));
    c.fill(grow(body, 1.5f), rgb(0x203050));
    c.fill(body, rgb(0xffffff));
    if (waves) {
        for (float k : {0.35f, 0.6f}) {
            Shape wave = intersect(ring(cx + r * 0.05f, cy, r * k, r * 0.1f),
                                   box(cx + r * 0.2f, cy - r, cx + r, cy + r));
            c.fill(grow(wave, 1.2f), rgb(0x203050));
            c.fill(wave, rgb(0xffffff));
        }
    }
}

void offSlash(Canvas& c, float cx, float cy, float r) {
    Shape slash = capsule(Vec2{cx - r * 0.6f, cy - r * 0.6f}, Vec2{cx + r * 0.6f, cy + r * 0.6f}, r * 0.09f);
    c.fill(grow(slash, 1.5f), rgb(0xffffff));
    c.fill(slash, rgb(0xe02a2a));
}

void exitIcon(Canvas& c, float cx, float cy, float r) {
    // A door with an arrow leaving it.
    Shape door = box(cx - r * 0.55f, cy - r * 0.55f, cx + r * 0.05f, cy + r * 0.6f, r * 0.06f);
    c.fill(grow(door, 1.5f), rgb(0x203050));
    c.fill(door, rgb(0xffe9b0));
    c.fill(circle(cx - r * 0.05f, cy + r * 0.05f, r * 0.06f), rgb(0x8a5a20));
    Shape shaft = box(cx - r * 0.15f, cy - r * 0.1f, cx + r * 0.38f, cy + r * 0.1f);
    Shape head = polygon({Vec2{cx + r * 0.7f, cy}, Vec2{cx + r * 0.32f, cy - r * 0.32f},
                          Vec2{cx + r * 0.32f, cy + r * 0.32f}});
    c.fill(grow(unite(shaft, head), 1.5f), rgb(0x203050));
    c.fill(unite(shaft, head), rgb(0xffffff));
}

// The settings buttons stand 72 points apart in a column over the gear (and the title's
// toggles 70): 62 keeps them apart. The gear (shown at 0.9) is the first button of the item
// bar's row, as big as an item.
constexpr int kSettingsButton = 62;
constexpr int kPauseButton = 80;

void addRoundButtonPair(Atlas& atlas, const std::string& normal, const std::string& pressed,
                        const Rgba& colour, const Icon& icon, int size = kSettingsButton) {
    atlas.add(normal, roundButton(size, colour, ButtonState::Normal, icon));
    atlas.add(pressed, roundButton(size, colour, ButtonState::Pressed, icon));
}

Canvas itemButton(int item, bool enabled) {
    static const int colours[] = {0xff8a2a, 0x2f80f0, 0x2f80f0, 0xa24ff0, 0x36b44a};
    // Shown at 0.7 in its slot: 70 points across, a thumb's width on a phone.
    Canvas c(104, 112);
    Canvas face = roundButton(100, enabled ? rgb(colours[item]) : rgb(0x9aa0a8),
                              enabled ? ButtonState::Normal : ButtonState::Disabled,
                              [item](Canvas& canvas, float cx, float cy, float r) {
                                  switch (item) {
                                      case 0:
                                          hammerIcon(canvas, cx, cy, r);
                                          break;
                                      case 1:
                                          lineIcon(canvas, cx, cy, r, false);
                                          break;
                                      case 2:
                                          lineIcon(canvas, cx, cy, r, true);
                                          break;
                                      case 3:
                                          brushIcon(canvas, cx, cy, r);
                                          break;
                                      default:
                                          shuffleIcon(canvas, cx, cy, r);
                                          break;
                                  }
                              });
    c.draw(face, 52, 60);
    if (!enabled) {
        c.shade([](float, float, const Rgba& p) {
            float grey = (p.r * 0.3f + p.g * 0.59f + p.b * 0.11f) * 0.85f + 0.1f;
            return Rgba{grey, grey, grey, p.a * 0.9f};
        });
    }
    return c;
}

// The sky and the white rim of its sides, from the backdrop's top edge.
Shape headerBody() { return box(0, -40, 640, 222, 40); }
Rgba skyTop() { return rgb(0x7fd0ff); }

Canvas headerBackdrop() {
    // Centred 170 below the top and drawn over the board's tiles: everything stays above the
    // board's frame on the shortest screen (whose cells start 239.5 below the top, the frame
    // some 15 higher), the rest is clear.
    Canvas c(640, 340);
    Shape body = headerBody();
    c.fill(body, linear(Vec2{0, 0}, skyTop(), Vec2{0, 340}, rgb(0xc8ecff)));
    for (auto cloud : {Vec2{110, 90}, Vec2{470, 60}, Vec2{300, 150}}) {
        Shape puff =
            unite(unite(circle(cloud.x, cloud.y, 26), circle(cloud.x + 30, cloud.y + 6, 20)),
                  unite(circle(cloud.x - 30, cloud.y + 8, 18), roundBox(cloud.x, cloud.y + 16, 90, 22, 11)));
        c.fill(puff, rgb(0xffffff, 0.85f));
    }
    Shape hills = Shape{
        [](float x, float y) { return (190 + 18 * std::sin(x * 0.012f) + 9 * std::sin(x * 0.041f)) - y; },
        Bounds{0, 160, 640, 240}};
    c.fill(intersect(hills, body), linear(Vec2{0, 165}, rgb(0x8be06a), Vec2{0, 222}, rgb(0x4fb04a)));
    c.fill(subtract(grow(body, 0), grow(body, -5)), rgb(0xffffff, 0.7f));
    return c;
}

// More of the backdrop's top row, stretched above it on a tall window: the sky and its rims.
Canvas headerSkyAbove() {
    Canvas c(640, 16);
    Shape sky = box(0, -40, 640, 56);
    c.fill(sky, skyTop());
    c.fill(subtract(sky, grow(sky, -5)), rgb(0xffffff, 0.7f));
    return c;
}

// The bar hangs from the top right corner; 238 tall it ends above the board on the
// shortest screen, whose board starts 239.5 below the top.
Canvas scoreBarFrame() {
    Canvas c(36, 238);
    Shape tube = box(3, -12, 33, 235, 14);
    c.fill(grow(tube, 1.5f), rgb(0x3a2a6a));
    c.fill(tube, linear(Vec2{3, 0}, rgb(0x5a4a9a), Vec2{33, 0}, rgb(0x2a1e5a)));
    c.fill(box(7, -8, 29, 231, 10), rgb(0x1a123a, 0.8f));
    return c;
}

// More of the frame's top, stretched above it up to the window's top on a tall window.
Canvas scoreBarFrameAbove() {
    Canvas c(36, 16);
    Shape tube = box(3, -10, 33, 26);
    c.fill(grow(tube, 1.5f), rgb(0x3a2a6a));
    c.fill(tube, linear(Vec2{3, 0}, rgb(0x5a4a9a), Vec2{33, 0}, rgb(0x2a1e5a)));
    c.fill(box(7, -10, 29, 26), rgb(0x1a123a, 0.8f));
    return c;
}

Canvas scoreBarFill() {
    // Placed 4 above the frame's top, 5 in from its left: it ends inside the frame's well.
    Canvas c(26, 234);
    Shape fill = box(2, -10, 24, 232, 10);
    c.fill(fill, linear(Vec2{0, 0}, rgb(0xffe04a), Vec2{0, 234}, rgb(0xff4a8a)));
    c.fill(box(5, 4, 10, 228, 3), rgb(0xffffff, 0.45f));
    return c;
}

Canvas scoreGlow() {
    // A flat flare on the bar's tip: low enough to stay off the board at the bar's foot.
    Canvas c(34, 12);
    c.fill(ellipse(17, 6, 16, 5), radial(Vec2{17, 6}, 16, rgb(0xffffff, 0.95f), rgb(0xffe060, 0)));
    c.fill(ellipse(17, 6, 7, 2.2f), rgb(0xffffff, 0.9f));
    return c;
}

Canvas scoreStar(int size, bool lit) {
    Canvas c(size, size);
    float h = size / 2.0f;
    Shape s = grow(star(h, h + 1, h * 0.92f, h * 0.42f, 5, 0), -1);
    if (lit) {
        c.fill(circle(h, h, h), radial(Vec2{h, h}, h, rgb(0xfff6a0, 0.7f), rgb(0xffc020, 0)));
        glossyFill(c, s, rgb(0xffc21f), 1.5f, 1);
    } else {
        glossyFill(c, s, rgb(0x8a8fa8), 1.5f, 1);
    }
    return c;
}

Canvas stepsPanel() {
    // A tab hanging from the top edge, centred 18 below it: 40 wide it ends where the score
    // bar begins. Its top 32 rows are above the screen; the caption and the digits (centred
    // 50 below the top, from x 561 to 600) fill the 68 rows that show.
    Canvas c(40, 100);
    Shape body = box(2, -20, 38, 98, 9);
    c.fill(grow(body, 1.5f), rgb(0x4a1a7a));
    c.fill(body, linear(Vec2{0, 32}, rgb(0xb07aff), Vec2{0, 98}, rgb(0x7a3ed8)));
    c.fill(box(4, 52, 36, 96, 7), rgb(0x2a0a5a, 0.55f));
    TextStyle label = captionStyle(11);
    label.outlineWidth = 1;
    label.shadow = 0;
    drawText(c, "STEPS", 20, 43, label, 34);
    return c;
}

Canvas scorePlate() {
    // The running score's plate: seven digits 13 apart, right-aligned, under the steps tab and
    // ending with it where the score bar begins (x 494 to 598 on the screen).
    Canvas c(104, 30);
    Shape pill = box(2, 2, 102, 28, 13);
    c.fill(grow(pill, 1.5f), rgb(0x4a1a7a));
    c.fill(pill, rgb(0x2a0a5a, 0.7f));
    return c;
}

// More of the steps tab's top, stretched above it up to the window's top on a tall window.
Canvas stepsPanelAbove() {
    Canvas c(40, 16);
    Shape body = box(2, -10, 38, 26);
    c.fill(grow(body, 1.5f), rgb(0x4a1a7a));
    c.fill(body, rgb(0xb07aff));
    return c;
}

Canvas tick() {
    Canvas c(34, 34);
    c.fill(offset(circle(17, 17, 15), 0, 1.5f), rgb(0x000000, 0.3f), 1, 2);
    glossyFill(c, circle(17, 17, 14), rgb(0x3ac84a), 1.5f, 0);
    Shape check = unite(capsule(Vec2{9, 17}, Vec2{15, 23}, 2.6f), capsule(Vec2{15, 23}, Vec2{25, 11}, 2.6f));
    c.fill(check, rgb(0xffffff));
    return c;
}

Canvas bottomBar() {
    // Centred at 149 its foot is 4 above the screen's bottom, where the item slots stand
    // (2 up, their count badges hanging 8 below). It is drawn over the board's tiles, so
    // the shelf stops at 132, below the board on the shortest screen (135.5); the map shows
    // the same picture 87 lower: the top 45 points of the shelf.
    Canvas c(640, 290);
    Shape shelf = box(-20, 162, 660, 330, 30);
    c.fill(offset(shelf, 0, -2), rgb(0x000000, 0.25f), 1, 3);
    c.fill(shelf, linear(Vec2{0, 162}, rgb(0x6a8ae8), Vec2{0, 290}, rgb(0x3448a8)));
    c.fill(intersect(box(-20, 164, 660, 171, 4), shelf), rgb(0xffffff, 0.35f));
    c.fill(box(-20, 180, 660, 330, 24), rgb(0x24307a, 0.35f));
    return c;
}

// More of the shelf's foot, stretched below it on a tall window.
Canvas bottomBarFoot() {
    Canvas c(640, 16);
    c.fill(box(-20, -10, 660, 30), rgb(0x3448a8));
    c.fill(box(-20, -10, 660, 30), rgb(0x24307a, 0.35f));
    return c;
}

Canvas itemSlot() {
    // Its button stands 4 up inside it; the slot rises 84 points (at 0.7) from 22 above the
    // bar's foot, in the middle of the shelf.
    Canvas c(112, 120);
    Shape plate = box(3, 4, 109, 116, 26);
    c.fill(plate, linear(Vec2{0, 4}, rgb(0x2a3a8a, 0.8f), Vec2{0, 116}, rgb(0x1a2460, 0.8f)));
    c.fill(subtract(plate, grow(plate, -3.5f)), rgb(0x9ab0ff, 0.7f));
    return c;
}

Canvas countBadge() {
    Canvas c(40, 40);
    c.fill(offset(circle(20, 20, 15), 0, 1.5f), rgb(0x000000, 0.3f), 1, 2);
    glossyFill(c, circle(20, 20, 15), rgb(0xf03a3f), 2, 0);
    return c;
}

Canvas barHalf(bool left) {
    Canvas c(76, 16);
    Shape bar = left ? box(0, 1, 80, 15, 7) : box(-4, 1, 76, 15, 7);
    bar = intersect(bar, box(0, 0, 76, 16));
    c.fill(bar, linear(Vec2{0, 1}, rgb(0xff8a8a), Vec2{0, 15}, rgb(0xe0202a)));
    c.fill(intersect(bar, box(0, 2, 76, 6)), rgb(0xffffff, 0.45f));
    return c;
}

Canvas barBackground() {
    Canvas c(170, 26);
    Shape back = box(2, 2, 168, 24, 11);
    c.fill(grow(back, 1.5f), rgb(0x2a1030));
    c.fill(back, rgb(0x4a2050));
    return c;
}

Canvas ignoreBadge() {
    // Centred on the monster's top left corner: 48 keeps it below the monster's bars.
    Canvas c(48, 48);
    c.fill(offset(circle(24, 24, 21), 0, 1.5f), rgb(0x000000, 0.3f), 1, 3);
    c.fill(circle(24, 24, 21), rgb(0xe02a2a));
    c.fill(circle(24, 24, 17), rgb(0xffffff));
    Shape slash = intersect(capsule(Vec2{12, 12}, Vec2{36, 36}, 2.2f), circle(24, 24, 18));
    c.fill(slash, rgb(0xe02a2a, 0.75f));
    return c;
}

Canvas mascot(MascotPose pose) {
    Canvas c(120, 120);
    drawMascot(c, 60, 64, 100, pose);
    return c;
}

Canvas monster(MonsterPose pose) {
    // Standing 190 below the top its head stays under its bars (from 51 below the top);
    // as a target icon (scale 0.38) it fits the 53-point rows.
    Canvas c(150, 112);
    drawMonster(c, 75, 58, 104, pose);
    return c;
}

Canvas colourChoicePanel() { return panel(530, 76, rgb(0x5a6ad8), rgb(0xe8eeff), 30); }

Canvas colourButton(int colour) {
    return roundButton(
        70, rgb(0xffffff), ButtonState::Normal,
        [colour](Canvas& c, float cx, float cy, float r) { drawColourPiece(c, colour, cx, cy, r * 1.5f); });
}

Canvas paintBucket() {
    // The colour-change item in flight: the brush of the item bar, dipped in rainbow paint.
    Canvas c(70, 70);
    c.fill(circle(35, 35, 33), radial(Vec2{35, 35}, 33, rgb(0xffffff, 0.6f), rgb(0xffffff, 0)));
    brushIcon(c, 35, 35, 30);
    drawSparkle(c, 56, 14, 7);
    return c;
}

Canvas paintSplash() {
    Canvas c(50, 50);
    Shape splash = circle(25, 25, 13);
    for (int i = 0; i < 7; ++i) {
        float a = i * 51.0f * 3.14159265f / 180.0f;
        splash = unite(splash, circle(25 + 17 * std::sin(a), 25 - 17 * std::cos(a), 4.5f + (i % 3)));
    }
    c.fill(splash, hueWheel(25, 25, 0.7f));
    c.fill(ellipse(20, 19, 5, 3), rgb(0xffffff, 0.7f));
    return c;
}

Canvas sparkleBurst() {
    Canvas c(70, 70);
    c.fill(circle(35, 35, 33), radial(Vec2{35, 35}, 33, rgb(0xffffff, 0.9f), rgb(0xfff0a0, 0)));
    drawSparkle(c, 35, 35, 28);
    for (int i = 0; i < 4; ++i) {
        float a = (45 + i * 90) * 3.14159265f / 180.0f;
        drawSparkle(c, 35 + 22 * std::sin(a), 35 - 22 * std::cos(a), 8, rgb(0xfff6a0));
    }
    return c;
}

Canvas praise(const std::string& word, int hex) {
    Canvas c(420, 110);
    TextStyle style = titleStyle(64);
    style.top = rgb(0xffffff);
    style.bottom = rgb(hex);
    style.outlineWidth = 5;
    drawText(c, word, 210, 55, style, 410);
    return c;
}

Canvas smoke() {
    Canvas c(300, 180);
    const float puffs[][3] = {{90, 110, 50}, {150, 80, 60}, {210, 110, 50}, {120, 130, 40}, {185, 135, 42}};
    for (const auto& p : puffs) c.fill(circle(p[0], p[1], p[2]), rgb(0xffffff, 0.75f), 1, 14);
    return c;
}

Canvas bonusBanner() {
    Canvas c(470, 140);
    Shape ribbon = box(20, 30, 450, 110, 20);
    Shape left = polygon({Vec2{0, 50}, Vec2{40, 50}, Vec2{40, 120}, Vec2{0, 120}, Vec2{16, 85}});
    Shape right = polygon({Vec2{470, 50}, Vec2{430, 50}, Vec2{430, 120}, Vec2{470, 120}, Vec2{454, 85}});
    glossyFill(c, left, rgb(0xc0206a), 2, 2);
    glossyFill(c, right, rgb(0xc0206a), 2, 2);
    glossyFill(c, ribbon, rgb(0xff3a8a), 3, 3);
    drawText(c, "Bonus Time!", 235, 70, titleStyle(50), 400);
    drawSparkle(c, 40, 26, 12, rgb(0xfff6a0));
    drawSparkle(c, 432, 118, 10, rgb(0xfff6a0));
    return c;
}

Canvas stepToken() {
    Canvas c(44, 44);
    c.fill(circle(22, 22, 21), radial(Vec2{22, 22}, 21, rgb(0xffffff, 0.9f), rgb(0xffd040, 0)));
    glossyFill(c, star(22, 23, 15, 7, 5, 0), rgb(0xffd02a), 1.5f, 0);
    return c;
}

}  // namespace

void addLevelScreen(Pack& pack) {
    Atlas& a = pack.atlas("ItemRes");
    a.add("bg_1.png", headerBackdrop());
    a.add("starScore_bg.png", scoreBarFrame());
    a.add("starScore_blood.png", scoreBarFill());
    a.add("starScore_guang.png", scoreGlow());
    a.add("starScore_small.png", scoreStar(26, true));
    a.add("starScore_small1.png", scoreStar(26, false));
    a.add("starScore_big.png", scoreStar(38, true));
    a.add("starScore_big1.png", scoreStar(38, false));
    a.add("lastStep.png", stepsPanel());
    a.add("lastStep_top.png", stepsPanelAbove());
    a.add("starScore_bg_top.png", scoreBarFrameAbove());
    // Steps digits stand 15 apart on their tab and target counts 19 apart beside their icons:
    // as wide as their step, the outlines of neighbours meet and a count reads as one number.
    // The target counts stand on the sky and its white clouds: a heavy dark outline keeps
    // them legible on both.
    addStrokeDigitFamily(a, "start_step_%d.png", 16, 28, rgb(0xffffff), rgb(0xffd24a), rgb(0x5a2a0a));
    TextStyle count = captionStyle(27);
    count.outline = rgb(0x1a2050);
    count.outlineWidth = 3;
    addDigitFamily(a, "point_num%d.png", 22, 30, count);
    TextStyle scoreFloat = titleStyle(20);
    scoreFloat.bottom = rgb(0xff9a2a);
    addDigitFamily(a, "num_score_%d.png", 16, 22, scoreFloat);
    a.add("Point_finish.png", tick());
    a.add("ui_game_score_bg.png", scorePlate());
    a.add("fight_bg_down.png", bottomBar());
    a.add("fight_bg_down_foot.png", bottomBarFoot());
    a.add("bg_1_top.png", headerSkyAbove());
    a.add("ui_game_item_0.png", itemSlot());
    for (int item = 0; item < 5; ++item) a.add(format("ui_game_item_0_%d.png", item), itemButton(item, true));
    for (int item = 1; item < 5; ++item)
        a.add(format("ui_game_item_0_%d_false.png", item), itemButton(item, false));
    a.add("ui_item_num.png", countBadge());

    Rgba settings = rgb(0x4a90f0);
    addRoundButtonPair(a, "ui_game_pause.png", "ui_game_pause_1.png", rgb(0xffa020), gearIcon, kPauseButton);
    addRoundButtonPair(a, "ui_game_setting_0.png", "ui_game_setting_0_1.png", rgb(0xf05a4a), exitIcon);
    addRoundButtonPair(a, "ui_game_setting_1.png", "ui_game_setting_1_1.png", settings, noteIcon);
    addRoundButtonPair(a, "ui_game_setting_.png", "ui_game_setting___.png", rgb(0x8a94a8),
                       [](Canvas& c, float x, float y, float r) {
                           noteIcon(c, x, y, r);
                           offSlash(c, x, y, r);
                       });
    addRoundButtonPair(a, "ui_game_setting_2.png", "ui_game_setting_2_1.png", settings,
                       [](Canvas& c, float x, float y, float r) { speakerIcon(c, x, y, r, true); });
    addRoundButtonPair(a, "ui_game_setting_false_2_1.png", "ui_game_setting_false_2.png", rgb(0x8a94a8),
                       [](Canvas& c, float x, float y, float r) {
                           speakerIcon(c, x, y, r, false);
                           offSlash(c, x, y, r);
                       });

    a.add("monster0.png", monster(MonsterPose::Idle));
    a.add("monster1.png", monster(MonsterPose::Hurt));
    a.add("monster2.png", monster(MonsterPose::Flinch));
    a.add("monsterIngore.png", ignoreBadge());
    a.add("boold_left.png", barHalf(true));
    a.add("boold_right.png", barHalf(false));
    a.add("boold_left_bg.png", barBackground());
    a.add("tumbi0.png", mascot(MascotPose::Idle));
    a.add("tumbi1.png", mascot(MascotPose::Wave));
    a.add("tumbi3.png", mascot(MascotPose::Surprised));
    a.add("tumbi4.png", mascot(MascotPose::Cheer));

    a.add("chang_color_bg.png", colourChoicePanel());
    for (int colour = 1; colour <= 6; ++colour)
        a.add(format("chang_color_%d.png", colour), colourButton(colour));
    a.add("chang_color_item.png", paintBucket());
    a.add("useItem_2.png", paintSplash());
    a.add("useItem_3.png", sparkleBurst());

    const char* words[] = {"Good!", "Great!", "Excellent!", "Amazing!", "Unbelievable!"};
    const int tints[] = {0x7ae05a, 0x4ac8ff, 0xffc02a, 0xff7a3a, 0xff4ad0};
    for (int i = 0; i < 5; ++i) a.add(format("goodScore_%d.png", i + 1), praise(words[i], tints[i]));
    a.add("yanwu.png", smoke());
    a.add("show_time.png", bonusBanner());
    a.add("end_tili.png", stepToken());
}

}  // namespace assetgen
