// Popups (level targets, lives, leave, extra steps), the passed and failed screens and the
// item shop.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Characters.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

const Rgba kInk = rgb(0x4a2a6a);  // words on the light shop rows

// Labels the game adds to dialogs are white, so dialog insides are mid-dark and the
// dialogs' own words are light as well.
const Rgba kDialogInside = rgb(0x5a48c8);

Canvas lightText(const std::string& text, int w, int h, float size, bool bold = true) {
    TextStyle style = captionStyle(size);
    style.bold = bold;
    return caption(text, w, h, style);
}

Canvas sparkle(int size) {
    Canvas c(size, size);
    drawSparkle(c, size / 2.0f, size / 2.0f, size / 2.0f - 1, rgb(0xfff6a0));
    return c;
}

Canvas wordButton(int w, int h, const Rgba& colour, bool pressed) {
    return buttonFace(w, h, colour, pressed ? ButtonState::Pressed : ButtonState::Normal);
}

Canvas livesText() {
    // The countdown digits are drawn by the game on the first line, from x 148 of the popup
    // (103 of this picture): "Next life:" ends a few points before them.
    Canvas c(360, 64);
    drawText(c, "Next life:", 52, 10, captionStyle(17), 88);
    drawText(c, "A level costs 5 lives.", 180, 40, captionStyle(20), 350);
    return c;
}

Canvas freeLabel() { return caption("Free", 76, 34, captionStyle(24)); }

// On the out-of-steps popup it stands at 388 on the video button (256–424, the face scaled
// 0.7 across), right of "Free" at 312: 60 wide it keeps inside the face and clear of "Free".
Canvas playLabel() {
    Canvas c(60, 40);
    glossyFill(c, box(3, 4, 57, 35, 14), rgb(0xff8a20), 1.5f, 1);
    c.fill(polygon({Vec2{10, 12}, Vec2{21, 19.5f}, Vec2{10, 27}}), rgb(0xffffff));
    drawText(c, "Play", 38, 19, captionStyle(17), 32);
    return c;
}

Canvas resultStar(int size, bool earned, float tilt) {
    Canvas c(size, size);
    float h = size / 2.0f;
    Shape s = rotated(grow(star(h, h + size * 0.03f, h * 0.9f, h * 0.45f, 5, 0), -size * 0.03f), h, h, tilt);
    s = grow(s, size * 0.03f);
    if (earned) {
        c.fill(circle(h, h, h), radial(Vec2{h, h}, h, rgb(0xfff6a0, 0.8f), rgb(0xffc020, 0)));
        glossyFill(c, s, rgb(0xffc21f), size * 0.03f, size * 0.03f);
    } else {
        glossyFill(c, s, rgb(0x8a7aa8), size * 0.03f, size * 0.03f);
        c.fill(grow(s, -size * 0.1f), rgb(0x5a4a7a, 0.5f));
    }
    return c;
}

Canvas resultBoard() {
    Canvas c = panel(560, 620, rgb(0xff8a3a), rgb(0xfff3dc), 40);
    // The score window and the reward row sit in the upper half.
    // The game rolls the score up at 110 points below the board's top edge, centred near x 280.
    Shape scoreWindow = box(110, 80, 450, 140, 26);
    c.fill(scoreWindow, rgb(0x5a2a0a, 0.18f));
    c.fill(subtract(scoreWindow, grow(scoreWindow, -2)), rgb(0x8a4a1a, 0.35f));
    TextStyle label = inkStyle(20, rgb(0x8a4a1a));
    drawText(c, "Score", 280, 64, label);
    return c;
}

Canvas podium() {
    Canvas c(300, 80);
    Shape cloud = unite(unite(ellipse(150, 46, 120, 26), circle(90, 36, 26)),
                        unite(circle(150, 30, 30), circle(210, 36, 26)));
    c.fill(offset(cloud, 0, 4), rgb(0x000000, 0.2f), 1, 6);
    c.fill(cloud, linear(Vec2{0, 4}, rgb(0xffffff), Vec2{0, 74}, rgb(0xd0e2ff)));
    return c;
}

Canvas celebrant(bool passed) {
    // Stands between the reward plaque and the podium, so it carries no words of its own.
    Canvas c(200, 130);
    drawMascot(c, 100, 72, 112, passed ? MascotPose::Cheer : MascotPose::Sad);
    return c;
}

Canvas rainCloud() {
    Canvas c(260, 110);
    Shape cloud = unite(unite(circle(90, 50, 34), circle(150, 42, 40)),
                        unite(circle(200, 56, 30), roundBox(140, 70, 200, 40, 20)));
    c.fill(cloud, rgb(0x6a7490, 0.8f));
    for (float x : {80.0f, 120.0f, 160.0f, 200.0f})
        c.fill(capsule(Vec2{x, 96}, Vec2{x - 4, 106}, 2), rgb(0x6ab0ff, 0.8f));
    return c;
}

Canvas rays(int size, int count, const Rgba& colour, float width) {
    Canvas c(size, size);
    float h = size / 2.0f;
    for (int i = 0; i < count; ++i) {
        float a = 360.0f * i / count;
        c.fill(rotated(polygon({Vec2{h, h}, Vec2{h - width, 0}, Vec2{h + width, 0}}), h, h, a),
               radial(Vec2{h, h}, h, withAlpha(colour, 0.7f), withAlpha(colour, 0)));
    }
    return c;
}

Canvas softGlow(int size, const Rgba& colour) {
    Canvas c(size, size);
    float h = size / 2.0f;
    c.fill(circle(h, h, h - 1), radial(Vec2{h, h}, h, withAlpha(colour, 0.8f), withAlpha(colour, 0)));
    return c;
}

// The shop lays this behind its opaque panel (560 × 790, centred 10 below the window's
// middle) with its centre at (280, 560) whatever the window: a wide, warm halo whose inner
// part the panel hides and whose rim glows out past the panel's edges, with a few sparkles
// on it. Nothing is drawn in the middle, where the panel always is. The halo's centre is 40
// right of the picture's, under the panel's (x 320).
Canvas shopHalo() {
    const int w = 840, h = 1000;
    Canvas c(w, h);
    const float cx = w / 2.0f + 40, cy = h / 2.0f, rx = 378, ry = h / 2.0f - 2;
    const Rgba warm = rgb(0xfff0b0);
    c.shade([&](float x, float y, const Rgba&) {
        float d = std::hypot((x - cx) / rx, (y - cy) / ry);
        if (d >= 1 || d < 0.45f) return Rgba{};
        float rise = std::clamp((d - 0.45f) / 0.3f, 0.0f, 1.0f), fall = (1 - d) / 0.25f;
        return withAlpha(warm, 0.6f * std::min(rise, std::min(fall, 1.0f)));
    });
    Lcg random(57);
    for (int i = 0; i < 14; ++i) {
        float a = i * 2 * 3.14159265f / 14 + random.uniform(-0.1f, 0.1f), d = random.uniform(0.8f, 0.9f);
        drawSparkle(c, cx + rx * d * std::cos(a), cy + ry * d * std::sin(a), random.uniform(8, 13),
                    rgb(0xfffbe0));
    }
    return c;
}

Canvas sparkleRing(int size) {
    Canvas c(size, size);
    float h = size / 2.0f;
    for (int i = 0; i < 10; ++i) {
        float a = i * 36.0f * 3.14159265f / 180.0f;
        drawSparkle(c, h + (h - 16) * std::sin(a), h - (h - 16) * std::cos(a), 10 + (i % 3) * 3,
                    rgb(0xfff6c0));
    }
    return c;
}

Canvas rewardPlaque() {
    // The game puts the gold digits from x 163 and the "5" of the lives at x 245.
    Canvas c(300, 52);
    Shape plate = box(3, 3, 297, 47, 20);
    glossyFill(c, plate, rgb(0xffe9b0), 2, 2);
    drawText(c, "Reward", 66, 25, inkStyle(22, rgb(0x8a4a1a)), 110);
    drawCoin(c, 140, 25, 13);
    drawHeart(c, 271, 26, 28);
    return c;
}

Canvas resultButton(const std::string& word, const Rgba& colour, bool pressed) {
    Canvas c = buttonFace(150, 74, colour, pressed ? ButtonState::Pressed : ButtonState::Normal);
    drawText(c, word, 75, pressed ? 36.0f : 34.0f, captionStyle(28), 130);
    return c;
}

Canvas shopPanel() { return panel(560, 790, rgb(0xffa830), rgb(0x3a6ad0), 40); }

Canvas tab(const std::string& word, bool active, bool coin) {
    Canvas c = buttonFace(150, 64, active ? rgb(0xffb020) : rgb(0x6a7ab0), ButtonState::Normal, 22);
    float x = coin ? 90.0f : 75.0f;
    if (coin) drawCoin(c, 36, 29, 13);
    drawText(c, word, x, 29, captionStyle(26), 100);
    return c;
}

Canvas shopRow() {
    // Wide enough that the buy button the game puts at x 432 stays inside the row.
    Canvas c(500, 86);
    Shape row = box(3, 3, 497, 82, 20);
    c.fill(offset(row, 0, 2), rgb(0x000000, 0.15f), 1, 3);
    c.fill(row, linear(Vec2{0, 3}, rgb(0xffffff), Vec2{0, 82}, rgb(0xdbe8fb)));
    c.fill(subtract(row, grow(row, -2)), rgb(0x8ab0e8));
    return c;
}

Canvas iconFrame() {
    Canvas c(80, 80);
    Shape frame = box(3, 3, 77, 77, 16);
    c.fill(frame, linear(Vec2{0, 3}, rgb(0xb8d4ff), Vec2{0, 77}, rgb(0x7aa4e8)));
    c.fill(grow(frame, -4), rgb(0xffffff, 0.5f));
    return c;
}

Canvas goldPile() {
    Canvas c(70, 70);
    drawCoin(c, 24, 46, 16);
    drawCoin(c, 46, 46, 16);
    drawCoin(c, 35, 28, 16);
    drawSparkle(c, 56, 16, 7);
    return c;
}

Canvas itemTexts() {
    // One picture for the five item rows: names and what they do, centred between the
    // icon and the buy button of each row (rows are 95 apart).
    Canvas c(240, 476);
    const char* names[] = {"Hammer", "Row Rocket", "Column Rocket", "Paint Brush", "Shuffle"};
    const char* uses[] = {"Smash one piece", "Clear a whole row", "Clear a whole column", "Recolour a piece",
                          "Mix up the board"};
    for (int i = 0; i < 5; ++i) {
        float y = 38 + 95.0f * i;
        drawText(c, names[i], 120, y - 11, inkStyle(22, kInk), 230);
        TextStyle use = inkStyle(16, rgb(0x6a5a8a));
        use.bold = false;
        drawText(c, uses[i], 120, y + 14, use, 230);
    }
    return c;
}

Canvas popupPanel() {
    // The popups put their titles 50 points below the top edge: a band carries them.
    Canvas c = panel(450, 250, rgb(0xffa830), kDialogInside);
    Shape band = box(16, 20, 434, 80, 18);
    c.fill(band, linear(Vec2{0, 20}, rgb(0x8a78f0, 0.8f), Vec2{0, 80}, rgb(0x6a58d8, 0.8f)));
    c.fill(subtract(band, grow(band, -2)), rgb(0xffffff, 0.3f));
    return c;
}

// A popup message with its title in the popup's band: `titleY` is the band's centre in the
// picture, `bodyY` the centre of the lines below it.
Canvas popupMessage(int w, int h, float titleY, const std::string& title, float bodyY,
                    const std::string& body) {
    Canvas c(w, h);
    drawText(c, title, w / 2.0f, titleY, titleStyle(34), w - 20.0f);
    drawText(c, body, w / 2.0f, bodyY, captionStyle(23), w - 20.0f);
    return c;
}

Canvas noticeBar() {
    Canvas c(505, 43);
    c.fill(box(1, 1, 504, 42, 20), rgb(0x1a1a3a, 0.85f));
    c.fill(subtract(box(1, 1, 504, 42, 20), box(3, 3, 502, 40, 18)), rgb(0xffd040, 0.8f));
    return c;
}

}  // namespace

void addDialogs(Pack& pack) {
    Atlas& s = pack.atlas("SuccessFail");
    s.add("messageBox_bg.png", popupPanel());
    // Titles at (220, 200) of the popup, left of its close button at 410 (378–442).
    s.add("messageBos_Tiltle_Info_1.png", caption("Level targets", 260, 46, titleStyle(34)));
    s.add("messageBos_Tiltle_Info_2.png", caption("Lives", 260, 46, titleStyle(34)));
    s.add("messageBox_dian.png", sparkle(30));
    s.add("but_1.png", wordButton(160, 64, rgb(0x3ac84a), false));
    s.add("but_2.png", wordButton(160, 64, rgb(0x3ac84a), true));
    s.add("but_3.png", wordButton(160, 64, rgb(0xf04a4a), false));
    s.add("but_4.png", wordButton(160, 64, rgb(0xf04a4a), true));
    // The out-of-lives popup's offer; the game writes what it sells on it.
    s.add("messageBox_buy.png", wordButton(270, 60, rgb(0x3ac84a), false));
    s.add("messageBox_buy1.png", wordButton(270, 60, rgb(0x3ac84a), true));
    s.add("messageBos_yes.png", caption("Yes", 90, 40, captionStyle(30)));
    s.add("messageBos_no.png", caption("No", 90, 40, captionStyle(30)));
    // Both stand at (225, 140) in the popup, whose band is centred 60 points above that.
    s.add("livePoint.png", popupMessage(400, 170, 25, "Leave the level?", 85, "This try will be lost."));
    s.add("messageBox_addTili.png", livesText());
    s.add("messageBox_addTili1.png", lightText("A life comes back every 10 minutes.", 360, 28, 17, false));
    s.add("messageBox_fenhao.png", strokeGlyph(':', 6, 18, rgb(0xffffff), rgb(0xfff0a0), rgb(0x1a2050)));
    s.add("AddStepMes.png",
          popupMessage(400, 170, 25, "Out of steps!", 82, "Watch a short video\nfor 5 more steps."));
    s.add("LS_Free.png", freeLabel());
    s.add("LS_Play.png", playLabel());

    s.add("success_bg.png", resultBoard());
    s.add("people_success.png", celebrant(true));
    s.add("people_fail.png", celebrant(false));
    s.add("people_fail_bg.png", rainCloud());
    s.add("bg_jiaoxia.png", podium());
    s.add("bg_ani_1.png", softGlow(560, rgb(0xfff0a0)));
    s.add("bg_ani_2.png", rays(600, 12, rgb(0xffe060), 40));
    s.add("bg_ani_3.png", rays(520, 8, rgb(0xffffff), 26));
    s.add("bg_ani_4.png", sparkleRing(460));
    for (int k = 1; k <= 3; ++k) {
        int size = k == 2 ? 140 : 120;
        float tilt = k == 1 ? -12.0f : (k == 3 ? 12.0f : 0.0f);
        s.add(format("star_0_%d.png", k), resultStar(size, false, tilt));
        s.add(format("star_1_%d.png", k), resultStar(size, true, tilt));
    }
    TextStyle big = titleStyle(46);
    big.outlineWidth = 4;
    addDigitFamily(s, "score_%d.png", 38, 50, big);
    s.add("success_price.png", rewardPlaque());
    TextStyle reward = titleStyle(20);
    reward.outlineWidth = 2;
    addDigitFamily(s, "%d.png", 16, 22, reward);
    s.add("success_home_1.png", resultButton("Home", rgb(0x3a8af0), false));
    s.add("success_home_0.png", resultButton("Home", rgb(0x3a8af0), true));
    s.add("success_restart_1.png", resultButton("Retry", rgb(0xff8a20), false));
    s.add("success_restart_0.png", resultButton("Retry", rgb(0xff8a20), true));
    s.add("success_next_1.png", resultButton("Next", rgb(0x3ac84a), false));
    s.add("success_next_0.png", resultButton("Next", rgb(0x3ac84a), true));

    Atlas& g = pack.atlas("gift");
    g.add("shop_bg_center.png", shopPanel());
    g.add("shop_fire.png", shopHalo());
    Canvas back = buttonFace(110, 70, rgb(0xf05a4a), ButtonState::Normal);
    drawText(back, "Back", 55, 33, captionStyle(26), 96);
    g.add("shop_return_but.png", std::move(back));
    g.add("shop_gold_1.png", tab("Gold", false, true));
    g.add("shop_gold_2.png", tab("Gold", true, true));
    g.add("shop_but_1.png", tab("Items", false, false));
    g.add("shop_but_2.png", tab("Items", true, false));
    g.add("shop_name.png", caption("Shop", 240, 70, titleStyle(56)));
    g.add("shop_item_bg.png", shopRow());
    g.add("shop_item_bg_1.png", iconFrame());
    g.add("shop_item_2.png", goldPile());
    g.add("shop_cheng.png", caption("×", 24, 24, inkStyle(24, rgb(0x4a2a6a))));
    TextStyle gold = titleStyle(22);
    gold.outlineWidth = 2;
    addDigitFamily(g, "shop_num_%d.png", 18, 24, gold);
    g.add("shop_bug_1.png", buttonFace(130, 56, rgb(0x3ac84a), ButtonState::Normal));
    g.add("shop_bug_2.png", buttonFace(130, 56, rgb(0x3ac84a), ButtonState::Pressed));
    g.add("shop_txt_buy.png", caption("Buy", 80, 34, captionStyle(26)));
    Canvas coin(26, 26);
    drawCoin(coin, 13, 13, 11);
    g.add("clod_1.png", std::move(coin));
    TextStyle price = captionStyle(15);
    price.outlineWidth = 1;
    addDigitFamily(g, "shop_price_num_%d.png", 12, 17, price);
    g.add("shop_txt.png", itemTexts());
    g.add("shop_clod_bg_1.png", noticeBar());
}

}  // namespace assetgen
