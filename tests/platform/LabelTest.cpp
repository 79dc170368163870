/*
 * Checks how a label gets its size with and without a render target, where its text is drawn, and
 * which font file a font name leads to.
 */
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "support/PlatformTest.h"
#include "support/RecordingTarget.h"

using namespace platform;
using testing_support::PlatformTest;

namespace {
class Labels : public PlatformTest {};
}  // namespace

// The width follows the longest line. The second text has 7 characters there, giving 0.6 × 20 × 7
// = 84, and its two lines are 48 high.
TEST_F(Labels, WithoutARendererTheSizeIsEstimatedPerCharacterAndLine) {
    Label* label = Label::createWithSystemFont("abcd", "Arial", 20);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.6f * 20 * 4);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 1.2f * 20);
    label->setString("ab\nlonger\u00e9");  // a two-byte character counts once
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.6f * 20 * 7);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 2 * 1.2f * 20);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(Labels, WithARendererTheSizeIsMeasuredAndTheTextDrawnInItsBox) {
    testing_support::RecordingTarget target;  // measures 0.5 × size per byte, size high
    Director::getInstance().setRenderTarget(&target);
    Label* label = Label::createWithSystemFont("12345", "Arial", 10);
    // Five bytes at 0.5 × 10 each make 25.
    EXPECT_EQ(label->getContentSize(), Size(25, 10));
    label->setPosition(100, 100);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setOpacity(128);
    label->visit(target, AffineTransform::identity(), 255);
    // The target is a local, so the director must let go of it before any assertion can leave the
    // test.
    Director::getInstance().setRenderTarget(nullptr);
    ASSERT_EQ(target.draws.size(), 1u);
    EXPECT_EQ(target.draws[0].picture, "12345");
    // The centre anchor puts the corner at 100 - 12.5 and 100 - 5.
    EXPECT_EQ(target.draws[0].quad.bl, Vec2(87.5f, 95));
    EXPECT_EQ(target.draws[0].colour, Color4B(255, 0, 0, 128));
}

TEST(LabelFonts, UnknownAndSystemNamesUseTheDefaultFont) {
    FontRegistry::setDefaultFontFile("/fonts/default.ttf");
    FontRegistry::setFontFile("Digits", "/fonts/digits.ttf");
    // A name without a registered file, even an empty one, falls back to the default.
    EXPECT_EQ(FontRegistry::fontFileFor("Arial"), "/fonts/default.ttf");
    EXPECT_EQ(FontRegistry::fontFileFor(""), "/fonts/default.ttf");
    EXPECT_EQ(FontRegistry::fontFileFor("Digits"), "/fonts/digits.ttf");
}
