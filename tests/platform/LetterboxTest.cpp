// Where the game's picture sits in outputs of every shape, and that a pixel and a point map
// back and forth through it.
#include <gtest/gtest.h>

#include "platform/base/Letterbox.h"

namespace {

using platform::Letterbox;
using platform::Size;
using platform::Vec2;

TEST(Letterbox, FitsTheGameCentredWithBarsOnlyWhereTheShapesDiffer) {
    struct Case {
        const char* what;
        float outputWidth, outputHeight;
        float left, top, width, height;
    } cases[] = {
        {"the game's own shape", 640, 1136, 0, 0, 640, 1136},
        {"its shape at a fractional scale", 578, 1026, 0, 0, 578, 1026},
        {"a square: bars left and right", 800, 800, 174, 0, 451, 800},
        {"a wide screen: bars left and right", 1920, 1080, 656, 0, 608, 1080},
        {"a tall narrow window: bars above and below", 320, 1136, 0, 284, 320, 568},
        {"one pixel wider: a pixel of bar, never a stretched picture", 641, 1136, 0, 0, 640, 1136},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit(Size(640, 1136), c.outputWidth, c.outputHeight);
        EXPECT_FLOAT_EQ(box.left, c.left) << c.what;
        EXPECT_FLOAT_EQ(box.top, c.top) << c.what;
        EXPECT_FLOAT_EQ(box.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(box.height, c.height) << c.what;
        EXPECT_LE(box.left + box.width, c.outputWidth) << c.what << ": never cut";
        EXPECT_LE(box.top + box.height, c.outputHeight) << c.what << ": never cut";
    }
}

TEST(Letterbox, MapsPixelsToPointsAndBackThroughTheSameTransform) {
    const Letterbox box = Letterbox::fit(Size(640, 1136), 800, 800);
    // The picture's corners are the game's corners (y up in the game, down in the output).
    EXPECT_NEAR(box.toPoints(Vec2(box.left, box.top)).x, 0, 1e-3);
    EXPECT_NEAR(box.toPoints(Vec2(box.left, box.top)).y, 1136, 1e-3);
    EXPECT_NEAR(box.toPoints(Vec2(box.left + box.width, 800)).x, 640, 1e-3);
    EXPECT_NEAR(box.toPoints(Vec2(box.left + box.width, 800)).y, 0, 1.5);
    for (const Vec2 point : {Vec2(50, 200), Vec2(320, 568), Vec2(639, 1)}) {
        const Vec2 back = box.toPoints(box.toPixels(point));
        EXPECT_NEAR(back.x, point.x, 1e-3);
        EXPECT_NEAR(back.y, point.y, 1e-3);
    }
    // A bar pixel maps outside the game: nothing there can be pressed.
    EXPECT_LT(box.toPoints(Vec2(10, 400)).x, 0);
}

TEST(Letterbox, AnEmptyOutputOrGameDrawsAndMapsNothing) {
    for (const Letterbox& box :
         {Letterbox::fit(Size(640, 1136), 0, 800), Letterbox::fit(Size(0, 0), 800, 800),
          Letterbox::fit(Size(640, 1136), 0.5f, 0.5f)}) {
        EXPECT_TRUE(box.isEmpty());
        const Vec2 mapped = box.toPoints(Vec2(10, 10));
        EXPECT_EQ(mapped, Vec2(0, 0)) << "no division by an empty picture";
    }
}

}  // namespace
