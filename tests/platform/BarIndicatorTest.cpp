/*
 * Checks how a bar indicator turns a percentage into a visible rectangle, and that drawing follows
 * that rectangle. The fixture writes a 200 by 40 picture, points the file layer at it and builds a
 * new bar from it for each test. One test reads the rectangle straight from the bar; the other
 * visits the bar with a recording target and inspects the quad and texture coordinates that come
 * out.
 */
#include <cmath>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Sprite.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"
#include "support/TestFiles.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {

class Bars : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        testing_support::writePngHeader(tempDir(), "bar.png", 200, 40);
        FileUtils::getInstance().setDataRoot(tempDir());
        bar = BarIndicator::create(Sprite::create("bar.png"));
    }
    BarIndicator* bar = nullptr;
};

}  // namespace

TEST_F(Bars, TheRevealedRectangleGrowsFromTheMidpointAlongTheChangingAxes) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percent;
        Rect expected;
    };
    // On a changing axis the length is size times percent and the origin is midpoint times the
    // hidden remainder. At 30 percent of 200 the width is 60, so midpoint 1 puts the left edge at
    // 1 * (200 - 60) = 140. An axis with rate 0 keeps its full length. NaN ends up as 0 percent.
    const Case cases[] = {
        {"rightwards from the left", {0, 0}, {1, 0}, 30, {0, 0, 60, 40}},
        {"leftwards from the right", {1, 0}, {1, 0}, 30, {140, 0, 60, 40}},
        {"downwards from the top", {0, 1}, {0, 1}, 25, {0, 30, 200, 10}},
        {"both ways from the centre", {0.5f, 0.5f}, {1, 1}, 50, {50, 10, 100, 20}},
        {"empty", {0, 0}, {1, 0}, 0, {0, 0, 0, 40}},
        {"clamped above 100", {0, 0}, {1, 0}, 250, {0, 0, 200, 40}},
        {"clamped below 0", {0, 0}, {1, 0}, -5, {0, 0, 0, 40}},
        {"not a number (a zero target's share)", {0, 0}, {1, 0}, std::nanf(""), {0, 0, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        const Rect r = bar->revealedRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
    }
}

TEST_F(Bars, DrawsOnlyTheRevealedPartOfThePictureInPlace) {
    bar->setPosition(100, 20);  // content box 0..200 × 0..40 in world
    bar->setMidpoint(Vec2(0, 1));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(25);
    testing_support::RecordingTarget target;
    bar->visit(target, AffineTransform::identity(), 255);
    ASSERT_EQ(target.draws.size(), 1u);
    const auto& d = target.draws[0];
    EXPECT_EQ(d.quad.bl, Vec2(0, 30));
    EXPECT_EQ(d.quad.tr, Vec2(200, 40));
    EXPECT_FLOAT_EQ(d.u0, 0);
    EXPECT_FLOAT_EQ(d.u1, 1);
    EXPECT_FLOAT_EQ(d.v0, 0);  // v runs from the picture's top
    // The top 10 of 40 units are revealed, so v stops at 10 / 40 = 0.25 and the picture is
    // cropped, not squeezed.
    EXPECT_FLOAT_EQ(d.v1, 0.25f);
    target.draws.clear();
    // An empty bar must issue no draw at all, not a quad of zero height.
    bar->setPercentage(0);
    bar->visit(target, AffineTransform::identity(), 255);
    EXPECT_TRUE(target.draws.empty());
}
