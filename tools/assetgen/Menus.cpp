// The title screen, the level map with its top bar, the level start dialog and the level
// loading overlay.
#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

Canvas titleLogo() {
    Canvas c(520, 280);
    drawMascot(c, 430, 80, 120, MascotPose::Wave);
    TextStyle style = titleStyle(104);
    style.bottom = rgb(0xffb020);
    style.outline = rgb(0x6a2aa0);
    style.outlineWidth = 8;
    style.shadow = 6;
    drawText(c, "Starfall", 250, 160, style, 480);
    TextStyle sub = captionStyle(28);
    sub.outline = rgb(0x6a2aa0);
    drawText(c, "Tap · Match · Shine", 250, 242, sub, 400);
    drawSparkle(c, 40, 90, 16, rgb(0xfff6a0));
    drawSparkle(c, 470, 220, 12, rgb(0xfff6a0));
    return c;
}

Canvas tapHint() {
    // Over the sky, the dimmed board and the title alike: a dark pill with a light rim under
    // bright words.
    Canvas c(380, 58);
    Shape pill = box(4, 4, 376, 54, 24);
    c.fill(offset(pill, 0, 2), rgb(0x000000, 0.3f), 1, 3);
    c.fill(pill, rgb(0x1a1a4a, 0.85f));
    c.fill(subtract(pill, grow(pill, -2.5f)), rgb(0xffffff, 0.6f));
    TextStyle words = captionStyle(28);
    words.bottom = rgb(0xffe07a);
    drawText(c, "Tap the screen to go on", 190, 29, words, 350);
    return c;
}

Canvas levelBadge(int state) {
    // 0 finished, 1 current, 2 locked.
    Canvas c(80, 72);
    Rgba colour = state == 0 ? rgb(0x3ab4ff) : (state == 1 ? rgb(0xff8a20) : rgb(0x9aa0b0));
    if (state == 1)
        c.fill(circle(40, 38, 36), radial(Vec2{40, 38}, 36, rgb(0xfff6a0, 0.9f), rgb(0xffc020, 0)));
    Shape disc = circle(40, 36, 30);
    glossyFill(c, disc, colour, 2.5f, 3);
    c.fill(ring(40, 36, 24, 2.5f), rgb(0xffffff, 0.6f));
    // The map sets the level number on the badge's foot, from x 18 to 49 (centred at 33.5):
    // a plate there holds it, over the disc's rim.
    if (state != 2) {
        Shape plate = box(13, 49, 55, 71, 10);
        c.fill(offset(plate, 0, 1.5f), rgb(0x000000, 0.3f), 1, 2);
        c.fill(grow(plate, 1.5f), rgb(0xffffff));
        c.fill(plate, darker(colour, 0.35f));
    }
    if (state == 2) {
        Shape shackle = intersect(ring(40, 30, 9, 4), box(20, 10, 60, 31));
        c.fill(grow(shackle, 1.2f), rgb(0x3a3f4a));
        c.fill(shackle, rgb(0xe6e9f0));
        Shape body = box(28, 29, 52, 47, 4);
        glossyFill(c, body, rgb(0xffc83a), 1.5f, 0);
        c.fill(circle(40, 37, 3), rgb(0x5a3a10));
    }
    return c;
}

Canvas marker() {
    Canvas c(60, 60);
    c.fill(circle(30, 30, 29), radial(Vec2{30, 30}, 29, rgb(0xfff6a0, 0.95f), rgb(0xff6a20, 0)));
    glossyFill(c, star(30, 31, 22, 10, 5, 0), rgb(0xffc21f), 2, 1);
    return c;
}

Canvas portrait() {
    Canvas c(56, 56);
    c.fill(circle(28, 28, 26), rgb(0xffffff));
    c.fill(circle(28, 28, 23), linear(Vec2{0, 5}, rgb(0x8ad8ff), Vec2{0, 51}, rgb(0x3a90e0)));
    Canvas face(56, 56);
    drawMascot(face, 28, 31, 40, MascotPose::Idle);
    c.draw(face, 28, 28);
    return c;
}

Canvas youTag() {
    Canvas c(60, 28);
    glossyFill(c, box(3, 2, 57, 24, 11), rgb(0xff3a7a), 1.5f, 1);
    drawText(c, "You", 30, 13, captionStyle(16), 50);
    return c;
}

Canvas counterPanel() {
    Canvas c(140, 44);
    Shape pill = box(3, 3, 137, 40, 18);
    c.fill(grow(pill, 2), rgb(0x1a2060, 0.9f));
    c.fill(pill, linear(Vec2{0, 3}, rgb(0x3a4aa8, 0.92f), Vec2{0, 40}, rgb(0x24307a, 0.92f)));
    c.fill(intersect(pill, box(0, 3, 140, 14)), rgb(0xffffff, 0.18f));
    return c;
}

Canvas heartIcon(int w, int h, float size) {
    Canvas c(w, h);
    drawHeart(c, w / 2.0f, h / 2.0f + 1, size);
    return c;
}

Canvas plusBadge() {
    Canvas c(26, 26);
    glossyFill(c, circle(13, 13, 11), rgb(0x3ac84a), 1.5f, 1);
    c.fill(box(7, 11.5f, 19, 14.5f, 1.5f), rgb(0xffffff));
    c.fill(box(11.5f, 7, 14.5f, 19, 1.5f), rgb(0xffffff));
    return c;
}

// A flat stepping stone, for the map to lay between level buttons (24 apart).
Canvas steppingStone() {
    Canvas c(22, 15);
    c.fill(ellipse(11, 8.5f, 9.5f, 5.2f), rgb(0x000000, 0.25f), 1, 2);
    c.fill(ellipse(11, 7, 9.5f, 5.2f), rgb(0x8a6a48));
    c.fill(ellipse(11, 6.2f, 8.2f, 4.2f), linear(Vec2{0, 2}, rgb(0xf0dcb8), Vec2{0, 10}, rgb(0xc8a478)));
    c.fill(ellipse(8.5f, 4.8f, 3.2f, 1.3f), rgb(0xffffff, 0.55f));
    return c;
}

Canvas coinIcon(int size) {
    Canvas c(size, size);
    drawCoin(c, size / 2.0f, size / 2.0f, size / 2.0f - 2);
    return c;
}

Canvas clockIcon() {
    Canvas c(26, 26);
    glossyFill(c, circle(13, 13, 11), rgb(0xffffff), 1.5f, 1);
    c.fill(capsule(Vec2{13, 13}, Vec2{13, 6}, 1.3f), rgb(0x2a3060));
    c.fill(capsule(Vec2{13, 13}, Vec2{18, 15}, 1.3f), rgb(0x2a3060));
    return c;
}

Canvas shopIconGlow() {
    Canvas c(100, 100);
    c.fill(circle(50, 50, 48), radial(Vec2{50, 50}, 48, rgb(0xfff6a0, 0.9f), rgb(0xff9a20, 0)));
    for (int i = 0; i < 12; ++i)
        c.fill(rotated(box(48, 4, 52, 50, 2), 50, 50, i * 30.0f), rgb(0xffffff, 0.3f), 1, 3);
    return c;
}

Canvas shopIcon() {
    Canvas c(80, 80);
    Shape bag = box(14, 28, 66, 74, 10);
    Shape handle = intersect(ring(40, 28, 14, 4.5f), box(0, 0, 80, 28));
    c.fill(grow(handle, 1.5f), rgb(0x5a1a3a));
    c.fill(handle, rgb(0xffd0e0));
    glossyFill(c, bag, rgb(0xff4a8a), 2.5f, 2);
    drawCoin(c, 40, 52, 14);
    return c;
}

Canvas plainCaption(const std::string& text, int w, int h, float size) {
    return caption(text, w, h, captionStyle(size));
}

// The game writes the target counts in white labels on this panel: its inside is mid-dark.
Canvas dialogPanel() { return panel(540, 520, rgb(0xffa830), rgb(0x5a48c8)); }

Canvas closeButton(bool pressed) {
    return roundButton(64, rgb(0xf04a4a), pressed ? ButtonState::Pressed : ButtonState::Normal,
                       [](Canvas& c, float cx, float cy, float r) {
                           for (float a : {45.0f, -45.0f}) {
                               Shape bar =
                                   rotated(roundBox(cx, cy, r * 0.3f, r * 1.2f, r * 0.15f), cx, cy, a);
                               c.fill(grow(bar, 1.5f), rgb(0x6a1010));
                               c.fill(bar, rgb(0xffffff));
                           }
                       });
}

Canvas levelPlate() {
    Canvas c(330, 72);
    Shape ribbon = box(6, 6, 324, 62, 26);
    glossyFill(c, ribbon, rgb(0xff5a8a), 2.5f, 3);
    // The word stands left of centre: the level number follows it (first digit at x 213, the screen's
    // business), and the two together sit in the middle of the ribbon.
    TextStyle style = titleStyle(34);
    drawText(c, "Level", 140, 34, style, 150);
    return c;
}

Canvas stepRing() {
    Canvas c(100, 100);
    c.fill(offset(circle(50, 50, 44), 0, 3), rgb(0x000000, 0.3f), 1, 4);
    c.fill(circle(50, 50, 46), rgb(0x3a2a8a));
    c.fill(circle(50, 50, 43), hueWheel(50, 50, 0.55f));
    c.fill(circle(50, 50, 34), linear(Vec2{0, 16}, rgb(0x6a5ad8), Vec2{0, 84}, rgb(0x3a2aa0)));
    return c;
}

Canvas darkStrip(int w, int h) {
    Canvas c(w, h);
    c.fill(box(2, 2, w - 2.0f, h - 2.0f, h / 2.0f - 2), rgb(0x3a1a8a, 0.55f));
    return c;
}

Canvas inset(int w, int h) {
    Canvas c(w, h);
    Shape body = box(3, 3, w - 3.0f, h - 3.0f, 18);
    c.fill(body, rgb(0x1a1050, 0.35f));
    c.fill(subtract(body, grow(body, -2.5f)), rgb(0xb0a0ff, 0.5f));
    return c;
}

// Behind the targets and the steps ring (x 330–430 of the panel). The dialog centres it at
// x 240, so the box is drawn off the picture's centre: from 92 to 440 of the panel.
Canvas targetsInset() {
    Canvas c(420, 124);
    Shape body = box(62, 3, 410, 121, 18);
    c.fill(body, rgb(0x1a1050, 0.35f));
    c.fill(subtract(body, grow(body, -2.5f)), rgb(0xb0a0ff, 0.5f));
    return c;
}

Canvas dialogGlow() {
    Canvas c(420, 300);
    c.fill(ellipse(210, 150, 205, 145), radial(Vec2{210, 150}, 205, rgb(0xffffff, 0.5f), rgb(0xffffff, 0)));
    return c;
}

Canvas startBadge(bool landed) {
    // Drawn over the start button: the word and the lives the level takes.
    Canvas c(240, 76);
    drawText(c, "Play", 96, 34, titleStyle(34), 120);
    if (landed) {
        c.fill(circle(178, 36, 26), radial(Vec2{178, 36}, 26, rgb(0xfff6a0, 0.9f), rgb(0xffd040, 0)));
        drawHeart(c, 178, 37, 40);
    } else {
        c.fill(grow(heart(178, 37, 40), 2), rgb(0x7a1020));
        c.fill(heart(178, 37, 40), rgb(0xffffff, 0.85f));
    }
    TextStyle five = captionStyle(18);
    drawText(c, "5", 178, 36, five);
    return c;
}

Canvas loadingBanner() {
    Canvas c(520, 110);
    TextStyle style = titleStyle(62);
    style.outline = rgb(0x5a2a9a);
    drawText(c, "Loading…", 260, 55, style, 480);
    return c;
}

Canvas loadingDecor() {
    // The mascot resting on a cloud; the lower part stays clear of the tip card below it.
    Canvas c(300, 260);
    Shape cloud = unite(unite(circle(150, 150, 50), circle(95, 165, 38)),
                        unite(circle(205, 165, 38), roundBox(150, 182, 230, 50, 25)));
    c.fill(offset(cloud, 0, 4), rgb(0x1a2a6a, 0.25f), 1, 6);
    c.fill(cloud, linear(Vec2{0, 100}, rgb(0xffffff), Vec2{0, 208}, rgb(0xd8e6ff)));
    drawMascot(c, 150, 78, 130, MascotPose::Idle);
    return c;
}

// A tip card: the pieces it talks about on the left, the sentence beside them.
Canvas tip(const std::string& text, std::initializer_list<Canvas> pictures) {
    Canvas c(580, 100);
    Shape card = box(6, 6, 574, 92, 24);
    c.fill(offset(card, 0, 3), rgb(0x000000, 0.3f), 1, 4);
    c.fill(card, rgb(0x1a1a4a, 0.75f));
    c.fill(subtract(card, grow(card, -2.5f)), rgb(0xffffff, 0.5f));
    float x = 48;
    for (const Canvas& picture : pictures) {
        c.draw(picture, x, 49, 0.8f);
        x += 50;
    }
    float left = x - 16;
    drawText(c, text, (left + 566) / 2, 49, captionStyle(23), 566 - left);
    return c;
}

Canvas shootingStar() {
    Canvas c(90, 90);
    // The star flies down and to the left; its tail trails up and to the right.
    for (int i = 0; i < 12; ++i) {
        float t = i / 11.0f;
        c.fill(circle(34 + 46 * t, 56 - 46 * t, 10 * (1 - t) + 2), rgb(0xfff6a0, 0.35f * (1 - t)), 1, 3);
    }
    c.fill(circle(30, 60, 22), radial(Vec2{30, 60}, 22, rgb(0xffffff, 0.9f), rgb(0xffd040, 0)));
    glossyFill(c, star(30, 61, 17, 8, 5, 0), rgb(0xffd02a), 1.5f, 0);
    return c;
}

}  // namespace

void addMenus(Pack& pack) {
    Atlas& guide = pack.atlas("Guide");
    guide.add("tumBiLogo.png", titleLogo());
    guide.add("Guide_touch.png", tapHint());

    Atlas& map = pack.atlas("cuizhi1");
    map.add("finish.png", levelBadge(0));
    map.add("nowPlay.png", levelBadge(1));
    map.add("notOpen.png", levelBadge(2));
    addDigitFamily(map, "start_num%d.png", 16, 22, captionStyle(20));
    map.add("start_fireBall.png", marker());
    map.add("map_stone.png", steppingStone());
    map.add("yourself.png", portrait());
    map.add("you.png", youTag());
    map.add("shop_clod_bg_2.png", counterPanel());
    map.add("tili.png", heartIcon(50, 46, 42));
    map.add("start_add.png", plusBadge());
    // Lives and countdown are set 10 to 12 points apart: stroke digits stay readable there.
    const Rgba counterTop = rgb(0xffffff), counterBottom = rgb(0xfff0a0), counterEdge = rgb(0x1a2050);
    map.add("Choice_xiegang.png", strokeGlyph('/', 8, 18, counterTop, counterBottom, counterEdge));
    map.add("Chocie_fehao.png", strokeGlyph(':', 6, 18, counterTop, counterBottom, counterEdge));
    map.add("Choice_tili.png", clockIcon());
    addStrokeDigitFamily(map, "addTiliNum_%d.png", 10, 18, counterTop, counterBottom, counterEdge);
    map.add("clod_2.png", coinIcon(50));
    map.add("start_icon_bg.png", shopIconGlow());
    map.add("start_icon_2.png", shopIcon());
    map.add("start_txt_2.png", plainCaption("Shop", 90, 32, 24));

    Atlas& dialog = pack.atlas("cuizhi2");
    dialog.add("start_bg.png", dialogPanel());
    dialog.add("start_fire.png", dialogGlow());
    dialog.add("start_close.png", closeButton(false));
    dialog.add("start_close1.png", closeButton(true));
    dialog.add("start_diguan.png", levelPlate());
    dialog.add("start_circle.png", stepRing());
    dialog.add("start_step.png", plainCaption("Steps", 120, 36, 26));
    dialog.add("start_point.png", plainCaption("Targets", 150, 36, 26));
    dialog.add("start_choiceItem.png", plainCaption("Pick your boosters", 280, 34, 24));
    dialog.add("start_bg1.png", darkStrip(320, 44));
    dialog.add("start_bg2.png", targetsInset());
    dialog.add("start_bg3.png", inset(270, 92));
    addDigitFamily(dialog, "start_%d.png", 28, 38, titleStyle(34));
    dialog.add("button_an.png", buttonFace(240, 76, rgb(0x3ac84a), ButtonState::Normal));
    dialog.add("button_liang.png", buttonFace(240, 76, rgb(0x3ac84a), ButtonState::Pressed));
    dialog.add("start_tili_0.png", startBadge(false));
    dialog.add("start_tili_1.png", startBadge(true));

    dialog.add("loading_bg1.png", loadingBanner());
    dialog.add("loading_bg2.png", loadingDecor());
    dialog.add("rand_loading1.png", tip("Clear 5 or more at once\nto make a rocket!", {propCanvas(1)}));
    dialog.add("rand_loading2.png",
               tip("Props side by side combine\ninto a bigger blast!", {propCanvas(2), propCanvas(3)}));
    dialog.add("rand_loading3.png", tip("Break ice early,\nor it spreads!", {pieceCanvas(8, 0)}));
    // The tips of the other mechanics: the level's loading shows the one that level brings.
    dialog.add("rand_loading4.png", tip("Clear pieces next to wood\nand mud to break them!",
                                        {pieceCanvas(11, 0), pieceCanvas(10, 0)}));
    dialog.add("rand_loading5.png",
               tip("Clear the pieces that stand\nin water to dry it up!", {pieceCanvas(13, 0)}));
    dialog.add("rand_loading6.png", tip("Bring the treats down\nto the bottom row!",
                                        {pieceCanvas(2002, 0), pieceCanvas(2003, 0)}));
    Canvas melon = pieceCanvas(1001, 0);
    Canvas smallMelon(kPieceSize, kPieceSize);
    smallMelon.draw(melon, kPieceSize / 2.0f, kPieceSize / 2.0f, 0.5f);
    dialog.add("rand_loading7.png",
               tip("Clear pieces next to the\nmelon three times to pick it!", {smallMelon}));
    Canvas monster(kPieceSize, kPieceSize);
    drawMonster(monster, kPieceSize / 2.0f, kPieceSize / 2.0f, 60, MonsterPose::Idle);
    dialog.add("rand_loading8.png", tip("Every point you score\nhits the monster!", {monster}));
    dialog.add("run_star_loading.png", shootingStar());
}

}  // namespace assetgen
