// The SDL renderer drawn offscreen: a scene is drawn, written as a PNG, read back, and
// pixels are checked where each node must (and must not) have painted.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Armature.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"

namespace {

using namespace platform;

// The test picture: four quadrants of distinct colours, so any wrong flip or turn shows.
constexpr int kPicW = 40, kPicH = 20;
const Color4B kTopLeft(230, 20, 20, 255);       // red
const Color4B kTopRight(20, 20, 230, 255);      // blue
const Color4B kBottomLeft(20, 200, 20, 255);    // green
const Color4B kBottomRight(230, 220, 20, 255);  // yellow
const Color4B kBackground(50, 50, 50, 255);

// The halves split at 20 and 10, and those pixels already belong to the right and bottom: (19, 9)
// is top left and (20, 10) is bottom right.
Color4B quadrantColour(int px, int py) {  // picture pixels, y down
    bool left = px < kPicW / 2, top = py < kPicH / 2;
    return top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
}

// Steps to the row in bytes, since the pitch is a byte count, then writes one 32-bit pixel. There
// is no bounds check: the caller must stay inside a surface of 32-bit pixels.
void putPixel(SDL_Surface* surface, int x, int y, Color4B c) {
    auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
    reinterpret_cast<Uint32*>(row)[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
}

// Paints the picture at (x0, y0) of `surface`, upright or turned 90° clockwise as packers
// store rotated frames.
void paintPicture(SDL_Surface* surface, int x0, int y0, bool turned) {
    for (int py = 0; py < kPicH; ++py) {
        for (int px = 0; px < kPicW; ++px) {
            if (turned) {
                // The picture's rows become columns from right to left: its top left pixel (0, 0)
                // goes to column 19 of row 0. The result is 20 wide and 40 high.
                putPixel(surface, x0 + (kPicH - 1 - py), y0 + px, quadrantColour(px, py));
            } else {
                putPixel(surface, x0 + px, y0 + py, quadrantColour(px, py));
            }
        }
    }
}

// Gives a fully transparent surface that the caller has to free.
SDL_Surface* newSurface(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    return surface;
}

// Four frames share two stored pictures. The turned ones give the upright size 40 x 20 although
// their pixels fill 20 x 40 in the atlas. The trimmed ones claim an 80 x 40 original; the offset
// (20, 10) is half the size difference each way, which puts the stored part in the top right
// quarter.
const char* kAtlasPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>upright.png</key><dict>
      <key>frame</key><string>{{0,0},{40,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{40,20}</string>
    </dict>
    <key>turned.png</key><dict>
      <key>frame</key><string>{{0,24},{40,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{40,20}</string>
    </dict>
    <key>trimmed.png</key><dict>
      <key>frame</key><string>{{0,0},{40,20}}</string>
      <key>offset</key><string>{20,10}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{80,40}</string>
    </dict>
    <key>trimmedTurned.png</key><dict>
      <key>frame</key><string>{{0,24},{40,20}}</string>
      <key>offset</key><string>{20,10}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{80,40}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas.png</string>
  </dict>
</dict></plist>
)";

// Output at half the frame size: 0.5 pixels per point, so the point-to-pixel scale is
// exercised too.
constexpr int kOutW = 320, kOutH = 568;
// Makes the view 640 x 1136 points: 320 / 0.5 by 568 / 0.5.
constexpr float kPixelsPerPoint = 0.5f;

// Prepares the same picture as a plain file and as atlas frames, an offscreen renderer and a scene
// with a grey background. A test adds its nodes to the scene, calls drawAndReadBack() once and
// then probes the screenshot by design point.
class RenderTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dir = tempDir();
        SDL_Surface* plain = newSurface(kPicW, kPicH);
        paintPicture(plain, 0, 0, false);
        ASSERT_EQ(IMG_SavePNG(plain, (dir + "/quad.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(plain);

        SDL_Surface* atlas = newSurface(64, 64);
        paintPicture(atlas, 0, 0, false);
        // Starts at row 24 and is 40 high, so it ends exactly at the foot of the 64-pixel atlas
        // and stays clear of the upright copy in rows 0 to 19.
        paintPicture(atlas, 0, 24, true);
        ASSERT_EQ(IMG_SavePNG(atlas, (dir + "/atlas.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(atlas);
        std::ofstream(dir + "/atlas.plist") << kAtlasPlist;
        // The frame cache outlives a single test, so frames of the same names from elsewhere are
        // dropped before these are added.
        SpriteFrameCache::getInstance().removeAll();
        // The count is the number of frames in the list, so a frame that failed to load stops the
        // set-up here.
        ASSERT_EQ(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile(dir + "/atlas.plist", dir + "/atlas.png"),
            4);

        renderer = Renderer::createOffscreen(kOutW, kOutH);
        ASSERT_TRUE(renderer);
        // Only a pointer is handed over; the fixture owns the renderer and the tear-down withdraws
        // the pointer before destroying it.
        Director::getInstance().setRenderTarget(renderer.get());
        scene = Scene::create();
        // The order -100 puts the background below whatever a test adds.
        scene->addChild(LayerColor::create(kBackground), -100);
    }

    // The director's pointer is cleared first and the renderer destroyed last, once the base class
    // has cleaned up the scene side.
    void TearDown() override {
        Director::getInstance().setRenderTarget(nullptr);
        SpriteFrameCache::getInstance().removeAll();
        if (shot) SDL_FreeSurface(shot);
        PlatformTest::TearDown();
        renderer.reset();
    }

    // At the default scale the 40 x 20 picture covers 160 x 80 points, which expectQuadrants()
    // relies on. Returns the sprite so that a caller can go on to turn it.
    Sprite* addSprite(Sprite* sprite, Vec2 at, float scale = 4) {
        sprite->setPosition(at);
        sprite->setScale(scale);
        scene->addChild(sprite);
        return sprite;
    }

    // Draws the scene, writes it as a PNG and reads the PNG back.
    void drawAndReadBack() {
        Director::getInstance().runWithScene(scene);
        // Lets the director take up the new scene before the explicit draw below.
        stepFrames(1);
        renderer->beginFrame();
        Director::getInstance().drawScene();
        const std::string path = dir + "/shot.png";
        // An assertion that fails here leaves only this helper, not the test that called it.
        ASSERT_TRUE(renderer->saveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Brings the picture into the layout that at() reads. An earlier shot is not freed here,
        // so a test that takes a second picture by hand frees the first one itself.
        shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(shot->w, kOutW);
        ASSERT_EQ(shot->h, kOutH);
    }

    // The colour of the screenshot at a design point (y up).
    Color4B at(Vec2 point) const {
        // For example, the point (120, 1000) is read from pixel (60, 68), as 568 - 500 = 68. A y
        // of 0 would give row 568, past the end, so probes must lie strictly inside the view.
        int x = static_cast<int>(point.x * kPixelsPerPoint);
        int y = static_cast<int>(kOutH - point.y * kPixelsPerPoint);
        Uint32 pixel =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch)[x];
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, shot->format, &r, &g, &b, &a);
        return Color4B(r, g, b, a);
    }

    // Alpha is left out of the comparison; the tolerance leaves room for rounding and filtering.
    static bool near(Color4B a, Color4B b, int tolerance = 10) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    // Checks the four quadrant colours of a 4×-scaled picture centred at `centre`, whose
    // quadrant centres lie at (±20, ±10) × 4 / 2 points from it, as they should appear.
    void expectQuadrants(const char* what, Vec2 centre, Color4B topLeft, Color4B topRight, Color4B bottomLeft,
                         Color4B bottomRight) const {
        // The drawn picture is 160 x 80 points, so a quarter of it is 40 across and 20 up, the
        // same numbers as the unscaled size. That holds only at an overall scale of 4.
        const float dx = kPicW, dy = kPicH;  // quadrant centres: a quarter of the 4× size
        struct Probe {
            const char* corner;
            Vec2 offset;
            Color4B expected;
        } probes[] = {{"top left", {-dx, dy}, topLeft},
                      {"top right", {dx, dy}, topRight},
                      {"bottom left", {-dx, -dy}, bottomLeft},
                      {"bottom right", {dx, -dy}, bottomRight}};
        for (const Probe& probe : probes) {
            Color4B got = at(centre + probe.offset);
            EXPECT_TRUE(near(got, probe.expected)) << what << ", " << probe.corner << ": got " << int(got.r)
                                                   << "," << int(got.g) << "," << int(got.b);
        }
    }

    std::string dir;
    std::unique_ptr<Renderer> renderer;
    Scene* scene = nullptr;
    SDL_Surface* shot = nullptr;
};

// The three pictures stand 200 points apart and are 160 wide, so a 40-point gap of background
// separates them. The turned frame has to be turned back while drawing to give the same result as
// the plain file.
TEST_F(RenderTest, SpritesDrawUprightWhateverHowTheirPictureIsStored) {
    addSprite(Sprite::create(dir + "/quad.png"), {120, 1000});
    addSprite(Sprite::createWithSpriteFrameName("upright.png"), {320, 1000});
    addSprite(Sprite::createWithSpriteFrameName("turned.png"), {520, 1000});
    drawAndReadBack();
    expectQuadrants("plain image", {120, 1000}, kTopLeft, kTopRight, kBottomLeft, kBottomRight);
    expectQuadrants("atlas frame", {320, 1000}, kTopLeft, kTopRight, kBottomLeft, kBottomRight);
    expectQuadrants("rotated atlas frame", {520, 1000}, kTopLeft, kTopRight, kBottomLeft, kBottomRight);
    // Just outside the picture (80 × 40 points around its centre) the background shows.
    EXPECT_TRUE(near(at({120 + 84, 1000}), kBackground));
    // The picture ends 40 points above its centre, so 44 is just outside. A frame drawn without
    // being turned back would be 160 high and cover this point.
    EXPECT_TRUE(near(at({520, 1000 + 44}), kBackground));
}

TEST_F(RenderTest, MirroredAndTurnedSpritesFollowTheirWorldTransform) {
    // Half a turn about the vertical axis swaps left and right and leaves top and bottom alone,
    // hence the swapped colours expected below.
    addSprite(Sprite::createWithSpriteFrameName("upright.png"), {120, 700})->setRotationSkewY(180);
    addSprite(Sprite::createWithSpriteFrameName("turned.png"), {320, 700})->setRotationSkewY(180);
    // A quarter turn clockwise: the picture's top edge ends up on the right.
    addSprite(Sprite::createWithSpriteFrameName("upright.png"), {520, 700})->setRotation(90);
    // Inside a scaled and moved parent the child's transform composes with the parent's.
    Node* parent = Node::create();
    parent->setPosition(200, 400);
    // Doubles both the child's offset and its size: the centre ends at (200 + 2 x 30, 400 + 2 x
    // 10) = (260, 420), and 2 x 2 gives the overall scale of 4 that expectQuadrants() needs.
    parent->setScale(2);
    scene->addChild(parent);
    Sprite* child = Sprite::create(dir + "/quad.png");
    child->setPosition(30, 10);
    child->setScale(2);
    parent->addChild(child);
    drawAndReadBack();
    expectQuadrants("mirrored frame", {120, 700}, kTopRight, kTopLeft, kBottomRight, kBottomLeft);
    expectQuadrants("mirrored rotated frame", {320, 700}, kTopRight, kTopLeft, kBottomRight, kBottomLeft);
    // Turned 90° clockwise, a quadrant centre at (x, y) moves to (y, −x).
    struct Probe {
        Vec2 offset;
        Color4B expected;
    } turned[] = {
        {{20, 40}, kTopLeft}, {{20, -40}, kTopRight}, {{-20, 40}, kBottomLeft}, {{-20, -40}, kBottomRight}};
    // The top left quadrant's centre (-40, 20) moves to (20, 40), and so on. The turned picture is
    // 80 wide and 160 high, so the usual probe offsets do not fit it.
    for (const Probe& probe : turned) {
        EXPECT_TRUE(near(at(Vec2(520, 700) + probe.offset), probe.expected))
            << "turned sprite at offset " << probe.offset.x << "," << probe.offset.y;
    }
    expectQuadrants("child of a scaled parent", {260, 420}, kTopLeft, kTopRight, kBottomLeft, kBottomRight);
}

TEST_F(RenderTest, TrimmedFramesKeepTheirPlaceInTheUntrimmedPicture) {
    // The stored 40 × 20 picture is the top-right quarter of an 80 × 40 one: drawn 4× it
    // covers 160 × 80 points whose centre is 80 right and 40 up of the sprite's.
    struct Case {
        // The same two frames are drawn upright and mirrored, one stored upright in the atlas and
        // one stored turned.
        const char* frame;
        Vec2 at;
        bool mirrored;
    } cases[] = {
        {"trimmed.png", {160, 900}, false},
        {"trimmedTurned.png", {480, 900}, false},
        {"trimmed.png", {160, 500}, true},
        {"trimmedTurned.png", {480, 500}, true},
    };
    for (const Case& c : cases) {
        Sprite* sprite = addSprite(Sprite::createWithSpriteFrameName(c.frame), c.at);
        // The sprite reports the size before trimming, not the 40 x 20 that is stored, so layout
        // does not depend on how a picture was packed.
        EXPECT_EQ(sprite->getContentSize(), Size(80, 40)) << c.frame << ": the untrimmed size";
        // Mirroring happens about the centre of the untrimmed picture, so the offset of the stored
        // part must flip along with its pixels.
        if (c.mirrored) sprite->setRotationSkewY(180);
    }
    drawAndReadBack();
    for (const Case& c : cases) {
        const std::string what = std::string(c.frame) + (c.mirrored ? " mirrored" : "");
        if (c.mirrored) {
            // Mirrored, the quarter moves to the top left and reads right to left.
            expectQuadrants(what.c_str(), c.at + Vec2(-80, 40), kTopRight, kTopLeft, kBottomRight,
                            kBottomLeft);
            EXPECT_TRUE(near(at(c.at + Vec2(80, 40)), kBackground)) << what << ": the trimmed-off right";
        } else {
            expectQuadrants(what.c_str(), c.at + Vec2(80, 40), kTopLeft, kTopRight, kBottomLeft,
                            kBottomRight);
            EXPECT_TRUE(near(at(c.at + Vec2(-80, 40)), kBackground)) << what << ": the trimmed-off left";
        }
        // The lower half was trimmed away in each case, and mirroring sideways does not change
        // that, so one probe serves all four sprites.
        EXPECT_TRUE(near(at(c.at + Vec2(0, -40)), kBackground)) << what << ": the trimmed-off bottom";
    }
}

TEST_F(RenderTest, ColourLayersAndCascadingOpacityBlendOverWhatIsBelow) {
    LayerColor* solid = LayerColor::create(Color4B(0, 200, 0, 255), 100, 100);
    // A layer's position is its lower left corner here: it covers x from 500 to 600, so the probe
    // at 550 is inside and the one at 490 outside.
    solid->setPosition(500, 100);
    scene->addChild(solid);
    // A white square under a half-opaque parent: half white over the grey background.
    Node* faded = Node::create();
    // The white child takes on the parent's opacity: 50 + (255 - 50) x 128 / 255 is about 153, the
    // grey expected below.
    faded->setOpacity(128);
    scene->addChild(faded);
    LayerColor* white = LayerColor::create(Color4B(255, 255, 255, 255), 100, 100);
    white->setPosition(100, 100);
    faded->addChild(white);
    // A fully transparent parent hides its sprite entirely.
    Node* hidden = Node::create();
    hidden->setOpacity(0);
    scene->addChild(hidden);
    Sprite* ghost = Sprite::create(dir + "/quad.png");
    // The sprite would cover x from 240 to 400 and y from 110 to 190, so both probes below lie
    // within it, in opposite quadrants.
    ghost->setPosition(320, 150);
    ghost->setScale(4);
    hidden->addChild(ghost);
    drawAndReadBack();
    EXPECT_TRUE(near(at({550, 150}), Color4B(0, 200, 0, 255)));
    EXPECT_TRUE(near(at({490, 150}), kBackground));
    EXPECT_TRUE(near(at({150, 150}), Color4B(153, 153, 153, 255), 6));
    EXPECT_TRUE(near(at({300, 160}), kBackground));
    EXPECT_TRUE(near(at({340, 140}), kBackground));
}

TEST_F(RenderTest, LabelsAreMeasuredAndDrawnInsideTheirBox) {
    Label* label = Label::createWithSystemFont("WWWW", "Arial", 40);
    // The label must take its size from the same measurement the renderer uses, or its box and its
    // drawn text would drift apart.
    const Size measured = renderer->measureText("WWWW", "Arial", 40);
    // Guards the later checks: with an empty or tiny box, the scan below would prove nothing.
    ASSERT_GT(measured.width, 60);
    EXPECT_EQ(label->getContentSize(), measured);
    label->setPosition(320, 300);
    scene->addChild(label);
    drawAndReadBack();
    const Size box = label->getContentSize();
    int bright = 0;
    // Two points are one output pixel, so each pixel of the box is sampled about once. The grey
    // background has a red value of 50, so only text strokes pass 200.
    for (float x = 320 - box.width / 2; x < 320 + box.width / 2; x += 2) {
        for (float y = 300 - box.height / 2; y < 300 + box.height / 2; y += 2) bright += at({x, y}).r > 200;
    }
    EXPECT_GT(bright, 20) << "the text's strokes are drawn inside the label's box";
    // Six points are three pixels, far enough outside the box for smoothed edges not to matter.
    EXPECT_TRUE(near(at({320 - box.width / 2 - 6, 300}), kBackground));
    EXPECT_TRUE(near(at({320 + box.width / 2 + 6, 300}), kBackground));
    EXPECT_TRUE(near(at({320, 300 + box.height / 2 + 6}), kBackground));
}

TEST_F(RenderTest, LabelLinesTakeTheLabelsColourAndAlignment) {
    // The second line is a third as wide as the first: where its ink lies shows the alignment.
    struct Case {
        TextHAlignment alignment;
        float y;
        int inkedThird;  // 0 left, 1 middle, 2 right
    } cases[] = {
        {TextHAlignment::Left, 900, 0}, {TextHAlignment::Center, 600, 1}, {TextHAlignment::Right, 300, 2}};
    std::vector<Label*> labels;
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("WWWWWW\nWW", "Arial", 40);
        label->setHorizontalAlignment(c.alignment);
        label->setTextColor(Color4B(230, 20, 20, 255));
        label->setPosition(320, c.y);
        scene->addChild(label);
        labels.push_back(label);
    }
    drawAndReadBack();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Size box = labels[i]->getContentSize();
        // The box is as wide as the longer first line, so the short second line can fill just one
        // of its thirds.
        const float left = 320 - box.width / 2, third = box.width / 3;
        const float bottom = cases[i].y - box.height / 2;
        int red[3] = {0, 0, 0}, white = 0;
        // Steps of one point visit each pixel about four times. That does no harm, since the
        // counts are compared with each other or with a low threshold.
        for (float x = left; x < left + box.width; x += 1) {
            for (float y = bottom; y < bottom + box.height / 2; y += 1) {  // the second line
                const Color4B c = at({x, y});
                // Takes only clearly red pixels; edges blended with the grey are skipped. The
                // index is capped at 2 because rounding at the right edge could otherwise give 3.
                if (c.r > 150 && c.g < 90 && c.b < 90)
                    ++red[std::min(2, static_cast<int>((x - left) / third))];
                // The label's red and the background both have little green, so a high value can
                // only come from text left in white.
                if (c.g > 150) ++white;
            }
        }
        const int inked = cases[i].inkedThird;
        EXPECT_GT(red[inked], 10) << "line two of label " << i << " is in its third, in the label's colour";
        for (int t = 0; t < 3; ++t) {
            if (t == inked) continue;
            // Leaves some room for a stroke that spills over a third's border, but the bulk of the
            // ink must be in the expected one.
            EXPECT_LT(red[t], red[inked] / 4) << "label " << i << ", third " << t;
        }
        EXPECT_EQ(white, 0) << "label " << i << " is drawn in its colour, not white";
    }
}

TEST_F(RenderTest, StrokesOnTheLastRowOfALineAreKept) {
    // At 13 pixels the underscore lies on the font's lowest row, right at the edge of the
    // text's quad (26 points at this output's half scale).
    Label* label = Label::createWithSystemFont("________", "Arial", 26);
    label->setPosition(320, 300);
    scene->addChild(label);
    drawAndReadBack();
    const Size box = label->getContentSize();
    int bright = 0;
    for (float x = 320 - box.width / 2; x < 320 + box.width / 2; x += 2) {
        // Scans only a thin band, from 3 points below the box's bottom edge to 6 above it, where
        // the underscores have to appear. A text quad cut one row short would leave it dark.
        for (float y = 300 - box.height / 2 - 3; y < 300 - box.height / 2 + 6; y += 1)
            bright += at({x, y}).r > 150;
    }
    EXPECT_GT(bright, 10) << "the underscores are drawn at the bottom of the box";
}

TEST_F(RenderTest, BarIndicatorsRevealOnlyTheirPartOfThePicture) {
    // Grows rightwards from the left edge: at 50 % only the left half shows.
    BarIndicator* across = BarIndicator::create(Sprite::create(dir + "/quad.png"));
    // The midpoint is the place that stays fixed as the bar grows, here the left edge; the change
    // rate of (1, 0) lets only the width follow the percentage.
    across->setMidpoint({0, 0});
    across->setBarChangeRate({1, 0});
    across->setPercentage(50);
    across->setPosition(160, 900);
    across->setScale(4);
    scene->addChild(across);
    // Grows downwards from the top edge: at 50 % only the top half shows.
    BarIndicator* down = BarIndicator::create(Sprite::create(dir + "/quad.png"));
    // With y up, a midpoint of 1 is the top edge, and only the height changes.
    down->setMidpoint({0, 1});
    down->setBarChangeRate({0, 1});
    down->setPercentage(50);
    down->setPosition(460, 900);
    down->setScale(4);
    scene->addChild(down);
    // A picture stored turned in its atlas reveals the same part.
    BarIndicator* turned = BarIndicator::create(Sprite::createWithSpriteFrameName("turned.png"));
    // Same settings as the first bar: the cut must follow the picture as seen, not the turned way
    // its pixels lie in the atlas.
    turned->setMidpoint({0, 0});
    turned->setBarChangeRate({1, 0});
    turned->setPercentage(50);
    turned->setPosition(160, 600);
    turned->setScale(4);
    scene->addChild(turned);
    drawAndReadBack();
    // The hidden half must show the background; the visible half keeps its place and scale instead
    // of being squeezed into the smaller area.
    expectQuadrants("horizontal bar", {160, 900}, kTopLeft, kBackground, kBottomLeft, kBackground);
    expectQuadrants("horizontal bar of a turned frame", {160, 600}, kTopLeft, kBackground, kBottomLeft,
                    kBackground);
    expectQuadrants("vertical bar", {460, 900}, kTopLeft, kTopRight, kBackground, kBackground);
}

TEST_F(RenderTest, ScrollViewsClipTheirContentToTheirView) {
    ScrollView* view = ScrollView::create(Size(200, 100));
    // The view covers x from 100 to 300 and y from 500 to 600.
    view->setPosition(100, 500);
    view->setInnerContainerSize(Size(200, 400));
    view->setContentOffset(Vec2(0, -150));  // the content covers the view and reaches past every edge
    LayerColor* content = LayerColor::create(Color4B(230, 20, 20, 255), 400, 400);
    // With the offset of -150 the layer covers x from 0 to 400 and y from 250 to 650. The four
    // probes outside the view all lie on it, so only clipping can leave background there.
    content->setPosition(-100, -100);
    view->addChild(content);
    scene->addChild(view);
    drawAndReadBack();
    EXPECT_TRUE(near(at({200, 550}), kTopLeft)) << "inside the view";
    EXPECT_TRUE(near(at({110, 510}), kTopLeft));
    EXPECT_TRUE(near(at({90, 550}), kBackground)) << "left of the view";
    EXPECT_TRUE(near(at({310, 550}), kBackground)) << "right of the view";
    EXPECT_TRUE(near(at({200, 490}), kBackground)) << "below the view";
    EXPECT_TRUE(near(at({200, 610}), kBackground)) << "above the view";
}

TEST_F(RenderTest, NestedClipsIntersectAndPoppingRestoresTheOuterOne) {
    drawAndReadBack();  // sets up the output; the checks below draw by hand
    renderer->beginFrame(kBackground);
    // The whole 640 x 1136 point view, so the clips alone decide what gets painted.
    const Quad everywhere{{0, 0}, {640, 0}, {640, 1136}, {0, 1136}};
    renderer->pushClip(Rect(100, 100, 300, 300));
    // The second clip narrows the first: only x and y from 200 to 400 can be painted now.
    renderer->pushClip(Rect(200, 200, 400, 400));
    renderer->drawSolid(everywhere, Color4B(230, 20, 20, 255));
    renderer->popClip();
    // Covers x from 0 to 150 at full height. With only the outer clip in force, it shows from x
    // 100 on, between y 100 and 400; (120, 120) proves that the pop did not remove both clips.
    renderer->drawSolid(Quad{{0, 0}, {150, 0}, {150, 1136}, {0, 1136}}, Color4B(20, 20, 230, 255));
    // Clips that do not overlap leave nothing to draw into.
    renderer->pushClip(Rect(0, 800, 100, 100));
    // The two areas lie 400 points apart, so their intersection is empty. That must mean nothing
    // is drawn, and not that clipping is off.
    renderer->pushClip(Rect(500, 800, 100, 100));
    renderer->drawSolid(everywhere, Color4B(20, 200, 20, 255));
    renderer->popClip();
    renderer->popClip();
    const std::string path = dir + "/clips.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    // Releases the picture from the first draw before the pointer is replaced.
    SDL_FreeSurface(shot);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);

    EXPECT_TRUE(near(at({300, 300}), kTopLeft)) << "inside both clips";
    // The point (170, 150) is past the blue strip, which ends at 150, and below the inner clip, so
    // nothing may have painted it.
    EXPECT_TRUE(near(at({150 + 20, 150}), kBackground)) << "inside the outer clip only";
    EXPECT_TRUE(near(at({450, 450}), kBackground)) << "inside the inner clip only";
    EXPECT_TRUE(near(at({120, 120}), kTopRight)) << "after the pop, the outer clip holds";
    EXPECT_TRUE(near(at({50, 50}), kBackground)) << "outside the outer clip";
    EXPECT_TRUE(near(at({50, 850}), kBackground)) << "empty intersection";
    EXPECT_TRUE(near(at({550, 850}), kBackground)) << "empty intersection";
}

TEST_F(RenderTest, ArmatureBonesDrawTheirFramesWhereTheirTransformsPutThem) {
    // Two bones 100 points either side of the armature's origin, one with an upright frame and one
    // with a frame stored turned and a further quarter turn of its own. Each track has a single
    // key, so the pose does not depend on the frame reached. The file is closed at the end of this
    // statement, before it is loaded below.
    std::ofstream(dir + "/pair.ExportJson") << R"({"format": "starfall-armature", "version": 1, "armatures": [
        {"name": "pair", "size": [400, 100], "bones": [{"name": "left", "z": 0}, {"name": "right", "z": 1}],
         "movements": [{"name": "Animation1", "frameCount": 10, "frameRate": 60, "loop": true, "tracks": {
            "left": [{"frame": 0, "display": "upright.png", "x": -100, "scaleX": 4, "scaleY": 4}],
            "right": [{"frame": 0, "display": "turned.png", "x": 100, "scaleX": 4, "scaleY": 4, "rotation": 90}]
         }}]}]})";
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(
        dir + "/atlas.png", dir + "/atlas.plist", dir + "/pair.ExportJson"));
    Armature* armature = Armature::create("pair");
    // Puts the bones at x 220 and 420, the centres probed below.
    armature->setPosition(320, 600);
    armature->getAnimation()->play("Animation1");
    scene->addChild(armature);
    drawAndReadBack();
    // The armature data is shared, so it is removed as soon as the drawing is done and does not
    // reach other tests.
    ArmatureDataManager::getInstance().removeAll();
    expectQuadrants("left bone", {220, 600}, kTopLeft, kTopRight, kBottomLeft, kBottomRight);
    // The right bone is turned a quarter clockwise: quadrant centres (x, y) move to (y, −x).
    struct Probe {
        Vec2 offset;
        Color4B expected;
    } turned[] = {
        {{20, 40}, kTopLeft}, {{20, -40}, kTopRight}, {{-20, 40}, kBottomLeft}, {{-20, -40}, kBottomRight}};
    // The atlas turn and the bone's rotation must be kept apart: the first is undone while
    // drawing, and only the second shows.
    for (const Probe& probe : turned) {
        EXPECT_TRUE(near(at(Vec2(420, 600) + probe.offset), probe.expected))
            << "right bone at offset " << probe.offset.x << "," << probe.offset.y;
    }
}

TEST_F(RenderTest, WithDrawingOffNothingIsPaintedYetLabelsStillMeasure) {
    addSprite(Sprite::createWithSpriteFrameName("upright.png"), {320, 1000});
    // Switched off before the label is created, so its size has to come from measuring alone.
    renderer->setDrawingEnabled(false);
    // A label made while drawing is off (a catch-up step) still gets its real size.
    Label* label = Label::createWithSystemFont("WWWW", "Arial", 40);
    EXPECT_GT(label->getContentSize().width, 60);
    label->setPosition(320, 300);
    scene->addChild(label);
    drawAndReadBack();
    // Even the grey background layer must be absent, leaving the colour the frame was cleared to.
    const Color4B cleared(0, 0, 0, 255);
    EXPECT_TRUE(near(at({320, 1000}), cleared)) << "the sprite";
    EXPECT_TRUE(near(at({50, 50}), cleared)) << "the background layer";
    EXPECT_TRUE(near(at({320 - label->getContentSize().width / 4, 300}), cleared)) << "the label";

    renderer->setDrawingEnabled(true);
    // Draws the same scene again without a step in between; what was skipped while drawing was off
    // must now appear.
    renderer->beginFrame();
    Director::getInstance().drawScene();
    ASSERT_TRUE(renderer->saveScreenshot(dir + "/again.png"));
    SDL_FreeSurface(shot);
    SDL_Surface* loaded = IMG_Load((dir + "/again.png").c_str());
    ASSERT_NE(loaded, nullptr);
    shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    expectQuadrants("drawn again once drawing is back on", {320, 1000}, kTopLeft, kTopRight, kBottomLeft,
                    kBottomRight);
    EXPECT_TRUE(near(at({50, 50}), kBackground));
}

TEST_F(RenderTest, TexturesAreLoadedOncePerFileAndAMissingOneIsReportedOnce) {
    addSprite(Sprite::create(dir + "/quad.png"), {120, 1000});
    addSprite(Sprite::create(dir + "/quad.png"), {320, 1000});
    addSprite(Sprite::createWithSpriteFrameName("upright.png"), {120, 800});
    addSprite(Sprite::createWithSpriteFrameName("turned.png"), {320, 800});
    // Builds a frame directly for a file that is not there. Creating the sprite still works, as
    // the size is given, and the failure shows only when the texture is needed.
    Sprite* lost = Sprite::createWithSpriteFrame(
        SpriteFrame::create(dir + "/gone.png", Rect(0, 0, 40, 20), false, Vec2(), Size(40, 20)));
    addSprite(lost, {520, 800});
    // In place before the first draw, so it hears the error that drawing produces.
    LogCapture log;
    drawAndReadBack();
    renderer->beginFrame();
    // A second frame, to show that textures are not loaded again and that the missing file is not
    // reported again.
    Director::getInstance().drawScene();
    EXPECT_EQ(renderer->loadedTextureCount(), 2u) << "quad.png and atlas.png, each once";
    EXPECT_EQ(log.count("gone.png", LogLevel::Error), 1);
    EXPECT_TRUE(near(at({520, 800}), kBackground));
    // The missing texture must cost only its own sprite; the neighbour in the same frame is still
    // drawn.
    expectQuadrants("a sprite drawn beside the missing one", {320, 800}, kTopLeft, kTopRight, kBottomLeft,
                    kBottomRight);
}

TEST_F(RenderTest, APlainPictureNoFrameDrawsIsLetGoAndLoadedAgainWhenWantedButAnAtlasStays) {
    // A plain picture may go 120 drawn frames without use before it is released.
    renderer->setTextureIdleFrames(120);
    Sprite* plain = addSprite(Sprite::create(dir + "/quad.png"), {120, 1000});
    Sprite* atlas = addSprite(Sprite::createWithSpriteFrameName("upright.png"), {320, 800});
    Director::getInstance().runWithScene(scene);
    // Draws frames without stepping the director, so the number of frames the renderer counts is
    // exactly the number asked for.
    auto drawFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            renderer->beginFrame();
            Director::getInstance().drawScene();
        }
    };
    drawFrames(1);
    ASSERT_EQ(renderer->loadedTextureCount(), 2u);

    // The plain picture leaves the screen; an atlas stays loaded even when no frame draws it.
    plain->setVisible(false);
    atlas->setVisible(false);
    // One hundred frames are below the limit of 120, so both textures must still be there.
    drawFrames(100);
    EXPECT_EQ(renderer->loadedTextureCount(), 2u) << "not yet idle long enough";
    renderer->setDrawingEnabled(false);
    // Had these 500 counted, the picture would be gone at the check two lines down.
    drawFrames(500);  // steps that draw nothing do not count
    renderer->setDrawingEnabled(true);
    EXPECT_EQ(renderer->loadedTextureCount(), 2u);
    // Now 100 + 100 = 200 drawn frames have passed without the picture, which is over the limit.
    drawFrames(100);
    EXPECT_EQ(renderer->loadedTextureCount(), 1u) << "quad.png let go";
    // The atlas is 64 x 64 pixels of 4 bytes, 16384 bytes in all; the plain picture's share must
    // have been taken off as well.
    EXPECT_EQ(renderer->loadedTextureBytes(), 64u * 64u * 4u) << "only the atlas is held";

    // Wanted again, it is loaded again and drawn as before.
    plain->setVisible(true);
    drawAndReadBack();
    // The atlas sprite is still hidden, so the two are the reloaded picture and the atlas that was
    // never released.
    EXPECT_EQ(renderer->loadedTextureCount(), 2u);
    expectQuadrants("the picture loaded again", {120, 1000}, kTopLeft, kTopRight, kBottomLeft, kBottomRight);
}

}  // namespace
