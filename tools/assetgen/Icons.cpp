// The game's icon: the mascot on a rounded square of night sky, in the sizes desktops ask
// for (the hicolor theme's 16 to 512 pixels), and the window's own icon. Small sizes leave
// out the face and the sparkles, which would only be a blur at 16 pixels.
#include "Art.h"
#include "Characters.h"
#include "Pack.h"
#include "Shapes.h"

namespace assetgen {

namespace {

Canvas icon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const float margin = s * 0.04f;
    Shape tile = box(margin, margin, s - margin, s - margin, s * 0.2f);
    c.fill(tile, linear(Vec2{0, 0}, rgb(0x2a2070), Vec2{0, s}, rgb(0xb04ab0)));
    if (size >= 32) {
        drawSparkle(c, s * 0.2f, s * 0.22f, s * 0.06f, rgb(0xfff6a0));
        drawSparkle(c, s * 0.82f, s * 0.78f, s * 0.05f, rgb(0xfff6a0));
    }
    if (size >= 24) {
        drawMascot(c, s * 0.5f, s * 0.52f, s * 0.72f, MascotPose::Idle);
    } else {
        // At 16 pixels a face is noise: a plain gold star reads better.
        c.fill(star(s * 0.5f, s * 0.54f, s * 0.42f, s * 0.2f, 5), rgb(0xffc83a));
    }
    return c;
}

}  // namespace

void addIcons(Pack& pack) {
    for (int size : kIconSizes) pack.image("icons/starfall-" + std::to_string(size) + ".png", icon(size));
}

}  // namespace assetgen
