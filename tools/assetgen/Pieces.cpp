// The board: every piece kind with every group-size mark, props, their glows, the tiles.
#include <cmath>

#include "Art.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

// Kinds that only ever show mark 0 (they never join a group of five).
const int kPlainKinds[] = {8, 10, 11, 12, 13, 2002, 2003, 2004, 2005};

Canvas flower() {
    Canvas c(26, 26);
    for (int i = 0; i < 5; ++i) {
        float a = i * 72.0f * 3.14159265f / 180.0f;
        float x = 13 + 6.5f * std::sin(a), y = 13 - 6.5f * std::cos(a);
        c.fill(grow(circle(x, y, 5.2f), 1.2f), rgb(0xc02a6a));
        c.fill(circle(x, y, 5.2f), radial(Vec2{x, y}, 6, rgb(0xffe0f0), rgb(0xff6aa8)));
    }
    c.fill(circle(13, 13, 4.2f), radial(Vec2{12, 12}, 5, rgb(0xfff7a0), rgb(0xffb020)));
    return c;
}

Canvas propGlow() {
    Canvas c(96, 96);
    c.fill(circle(48, 48, 46), radial(Vec2{48, 48}, 46, rgb(0xfff6b0, 0.95f), rgb(0xffc030, 0.0f)));
    for (int i = 0; i < 8; ++i) {
        c.fill(rotated(box(46, 2, 50, 48, 2), 48, 48, i * 45.0f), rgb(0xffffff, 0.35f), 1, 3);
    }
    return c;
}

Canvas sameColourSwirl() {
    Canvas c(84, 84);
    c.fill(circle(42, 42, 40), radial(Vec2{42, 42}, 40, rgb(0xffffff, 0.8f), rgb(0xffffff, 0.0f)));
    for (int i = 0; i < 6; ++i) {
        float a = i * 60.0f;
        c.fill(rotated(star(42, 12, 9, 3, 4, 0), 42, 42, a), hsv(a, 0.7f, 1.0f));
    }
    c.fill(ring(42, 42, 22, 3), hueWheel(42, 42, 0.6f));
    return c;
}

Canvas monsterHit() {
    Canvas c(36, 36);
    c.fill(circle(18, 18, 17), radial(Vec2{18, 18}, 17, rgb(0xfffbd0, 1.0f), rgb(0xff9a20, 0.0f)));
    c.fill(star(18, 18, 13, 4, 4, 45), rgb(0xffffff, 0.9f));
    c.fill(circle(18, 18, 5), rgb(0xffffff));
    return c;
}

Canvas tile() {
    // One cell of the board, inset so thin lanes of the slab below show between cells.
    Canvas c(65, 65);
    Shape cell = box(2, 2, 63, 63, 10);
    c.fill(cell, linear(Vec2{0, 2}, rgb(0xb4c0ec, 0.42f), Vec2{0, 63}, rgb(0x8290c8, 0.42f)));
    c.fill(subtract(cell, grow(cell, -2)), rgb(0xd8e4ff, 0.45f));
    return c;
}

Canvas boardFrame() {
    // One cell's share of the board's slab. The board scales the pieces at its edges so
    // they reach a few points beyond the cells: that overhang is the slab's rim.
    Canvas c(65, 65);
    c.fill(box(0, 0, 65, 65, 3), rgb(0x1c2466, 0.82f));
    return c;
}

Canvas whiteFlash() {
    Canvas c(65, 65);
    c.fill(box(1, 1, 64, 64, 10), rgb(0xffffff));
    return c;
}

}  // namespace

void addBoardPieces(Pack& pack) {
    Atlas& items = pack.atlas("ItemRes");
    for (int kind = 1; kind <= 7; ++kind) {
        for (int mark = 0; mark <= 4; ++mark)
            items.add(format("item_star_%d_%d.png", kind, mark), pieceCanvas(kind, mark));
        items.add(format("item_star_%d.png", kind), pieceCanvas(kind, 0));
    }
    for (int kind : kPlainKinds) {
        items.add(format("item_star_%d_0.png", kind), pieceCanvas(kind, 0));
        items.add(format("item_star_%d.png", kind), pieceCanvas(kind, 0));
    }
    items.add("item_star_1001_0.png", pieceCanvas(1001, 0));
    items.add("item_star_1001.png", pieceCanvas(1001, 0));
    for (int kind = 1; kind <= 9; ++kind) items.add(format("item_prop_%d.png", kind), propCanvas(kind));
    items.add("flower.png", flower());
    items.add("tong_ani_3.png", propGlow());
    items.add("tongse.png", sameColourSwirl());
    items.add("MonsterHit.png", monsterHit());
    items.add("colorGround.png", tile());
    items.add("nine.png", boardFrame());
    items.add("whiteBG.png", whiteFlash());
    items.add("kong.png", Canvas(64, 64));  // transparent: the modal backdrop's button, scaled 20 times
}

}  // namespace assetgen
