// The new-player guide: the speech bubble, its sentences, the mascot beside it and the
// marker that points at the targets and then at the steps.
#include "Art.h"
#include "Characters.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

Canvas bubble() {
    // Centred at x 344 it spans 134–554: right of the target counters, its tail under the mascot.
    Canvas c(420, 190);
    Shape body = box(6, 6, 414, 170, 36);
    Shape tail = polygon({Vec2{340, 160}, Vec2{390, 160}, Vec2{406, 188}});
    Shape whole = unite(body, tail);
    c.fill(offset(whole, 0, 3), rgb(0x000000, 0.3f), 1, 5);
    c.fill(grow(whole, 3), rgb(0x5a3ab0));
    c.fill(whole, linear(Vec2{0, 6}, rgb(0xffffff), Vec2{0, 170}, rgb(0xeef0ff)));
    return c;
}

// The guide centres a sentence on its bubble (x 134–554 of the screen), with the mascot
// standing over the bubble's right end from x 500: the words keep to the left 356 of the
// picture (screen 150–490), off its centre.
Canvas sentence(const std::string& text) {
    Canvas c(420, 120);
    TextStyle style = inkStyle(28, rgb(0x3a2a6a));
    drawText(c, text, 186, 60, style, 340);
    return c;
}

Canvas guideMascot() {
    Canvas c(140, 150);
    drawMascot(c, 70, 80, 120, MascotPose::Wave);
    return c;
}

Canvas pointer() {
    // Points left; the game mirrors it to point right.
    Canvas c(80, 50);
    Shape arrow = unite(polygon({Vec2{4, 25}, Vec2{34, 4}, Vec2{34, 46}}), box(30, 15, 76, 35, 8));
    c.fill(offset(arrow, 0, 2), rgb(0x000000, 0.3f), 1, 3);
    glossyFill(c, arrow, rgb(0xff4a6a), 2.5f, 0);
    return c;
}

}  // namespace

void addGuide(Pack& pack) {
    Atlas& guide = pack.atlas("Guide");
    guide.add("Guide_txt.png", bubble());
    guide.add("Guide_level_1.png", sentence("Tap a group of 2 or more\nmatching pieces to clear it!"));
    guide.add("Guide_level_2.png", sentence("Clear 5 or more at once\nto make a rocket!"));
    guide.add("Guide_level_3.png", sentence("These are your targets.\nCollect them all to win!"));
    guide.add("Guide_level_3_1.png", sentence("These are your steps.\nEvery tap uses one."));
    guide.add("Guide_level_4.png", sentence("Tap the rocket to clear\nits whole row!"));
    guide.add("Guide_level_5.png", sentence("This rocket clears a whole\ncolumn. Tap it!"));
    guide.add("Guide_level_6_1.png", sentence("Tap the hammer below\nto pick it up."));
    guide.add("Guide_level_6.png", sentence("Now tap the piece\nto smash it!"));
    guide.add("Guide_tumbi.png", guideMascot());
    guide.add("Guide_biaoji.png", pointer());
}

}  // namespace assetgen
