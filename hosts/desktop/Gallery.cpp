/*
 * Builds the art gallery screen and runs it as an application. GalleryApplication sets the design
 * size and then starts the scene, whose init loads the pack before anything else, because the
 * frames and armatures it goes on to create by name come from that load. Frames, images and
 * animations each become a cell in one scroll view, with rows placed downward from the grid's top
 * edge because y runs up. Still pictures are fitted by their content size; animations are first
 * drawn into a measuring target over their loop to find how far they really reach.
 */
#include "hosts/desktop/Gallery.h"

#include <algorithm>
#include <cstdio>

#include "platform/app/Director.h"
#include "platform/audio/AudioEngine.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/RenderTarget.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"

namespace desktop {

using platform::Color4B;
using platform::Size;
using platform::Vec2;

namespace {

constexpr int kColumns = 4;
constexpr float kCellWidth = 160;
constexpr float kCellHeight = 180;
constexpr float kPictureBox = 140;  // a picture is shrunk (never grown) to fit this square
constexpr float kNameHeight = 30;
constexpr float kHeaderHeight = 44;
constexpr float kNameFontSize = 13;

// The longer side decides the scale: a 280 x 100 picture in a 140 box gets 0.5, a 90 x 60 one
// stays at 1. A node of size zero also stays at 1, so nothing is divided by zero.
void fitInto(platform::Node* node, float box) {
    Size size = node->getContentSize();
    float largest = std::max(size.width, size.height);
    node->setScale(largest > box ? box / largest : 1.0f);
}

// Where an animation's pictures reach: a rocket beam or a blast draws far outside the size
// its file declares, and would spill over the neighbouring cells.
class ExtentTarget final : public platform::RenderTarget {
public:
    bool empty() const { return m_empty; }
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    void drawTexture(const platform::TextureRegion&, const platform::Quad& quad, Color4B tint, float, float,
                     float, float) override {
        // Fully transparent quads are skipped, since they would widen the extent without showing
        // anything.
        if (tint.a > 0) add(quad);
    }
    void drawSolid(const platform::Quad& quad, Color4B colour) override {
        if (colour.a > 0) add(quad);
    }
    void drawText(const std::string&, const std::string&, float, const platform::AffineTransform&, Size, int,
                  Color4B) override {}
    void pushClip(const platform::Rect&) override {}
    void popClip() override {}
    Size measureText(const std::string&, const std::string&, float) override { return Size(); }

private:
    void add(const platform::Quad& quad) {
        for (const Vec2& corner : {quad.bl, quad.br, quad.tr, quad.tl}) {
            // The first corner replaces the initial zeros; otherwise the extent would always
            // include the origin, even for art drawn far from it.
            if (m_empty) {
                minX = maxX = corner.x;
                minY = maxY = corner.y;
                m_empty = false;
            }
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
    }
    bool m_empty = true;
};

// Samples the whole loop of "Animation1" and shrinks (never grows) the armature so every
// frame of it stays inside `box` points around `centre`; then plays the loop from its start.
void fitAnimationInto(platform::Armature* armature, float box, Vec2 centre) {
    // The samples lie 1/48 of the loop apart, so a loop of 2.4 s is measured every 0.05 s.
    constexpr int kSamples = 48;
    platform::ArmatureAnimation* animation = armature->getAnimation();
    const float duration = animation->getMovementDuration("Animation1");
    ExtentTarget extent;
    // An animation without a duration is not sampled; the extent then stays empty and the content
    // size is used below.
    if (duration > 0) {
        animation->play("Animation1", -1, 1);
        for (int i = 0; i < kSamples; ++i) {
            // Drawn with an identity transform, so the corners recorded do not yet include the
            // cell's position.
            armature->draw(extent, platform::AffineTransform::identity(), 255);
            animation->update(duration / kSamples);
        }
    }
    // Sampling has moved the animation on, so it is started again for display.
    animation->play("Animation1", -1, 1);
    if (extent.empty()) {
        fitInto(armature, box);
        armature->setPosition(centre);
        return;
    }
    // The armature draws in its own content space; its anchor point sits at its position.
    const Size size = armature->getContentSize();
    // The anchor is given as a fraction of the content size; here it becomes a point in the same
    // space as the extent.
    const Vec2 anchor(size.width * armature->getAnchorPoint().x, size.height * armature->getAnchorPoint().y);
    const float largest = std::max(extent.maxX - extent.minX, extent.maxY - extent.minY);
    const float scale = largest > box ? box / largest : 1.0f;
    // The offset from the anchor to the middle of what is drawn. With an extent from -60 to 220
    // and the anchor at 40, the middle is 80 and the offset 40; the width of 280 gives scale 0.5
    // in a 140 box, so the armature is placed 20 left of the centre and its drawing comes out
    // centred.
    const Vec2 middle((extent.minX + extent.maxX) / 2 - anchor.x, (extent.minY + extent.maxY) / 2 - anchor.y);
    armature->setScale(scale);
    armature->setPosition(centre - middle * scale);
}

}  // namespace

GalleryScene* GalleryScene::create() {
    // Until autorelease is called the scene belongs to this function alone, so a failed init has
    // to delete it here.
    auto* scene = new GalleryScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool GalleryScene::init() {
    if (!Scene::init()) return false;
    const Size win = platform::Director::getInstance().getWinSize();
    // Must come before the cells are made: the loops below walk these lists and create nodes by
    // the names in them.
    m_contents = loadGalleryAssets(platform::FileUtils::getInstance().getDataRoot());

    addChild(platform::LayerColor::create(Color4B(36, 38, 46, 255)), -1);
    char title[160];
    std::snprintf(title, sizeof title, "%zu frames, %zu images, %zu animations", m_contents.frameNames.size(),
                  m_contents.plainImages.size(), m_contents.armatureNames.size());
    auto* header = platform::Label::createWithSystemFont(title, "Arial", 20);
    header->setPosition(win.width / 2, win.height - kHeaderHeight / 2);
    addChild(header, 1);

    const std::size_t cells =
        m_contents.frameNames.size() + m_contents.plainImages.size() + m_contents.armatureNames.size();
    // Kept at 1 or more, so a window shorter than the header still gives the scroll view a
    // positive height.
    const float viewHeight = std::max(1.0f, win.height - kHeaderHeight);
    // Rounds up to whole rows: 9 cells give (9 + 3) / 4 = 3 rows, and no cells give 0.
    const int rows = static_cast<int>((cells + kColumns - 1) / kColumns);
    // At least the height of the view, so that a grid of few rows still hangs from the top edge
    // instead of sitting at the bottom.
    const float gridHeight = std::max(viewHeight, rows * kCellHeight);
    m_scroll = platform::ScrollView::create(Size(win.width, viewHeight));
    m_scroll->setInnerContainerSize(Size(win.width, gridHeight));
    m_scroll->setPosition(0, 0);
    addChild(m_scroll);

    // The index runs on through all three loops, so the groups follow one another without a gap in
    // the grid.
    int index = 0;
    for (const std::string& name : m_contents.frameNames) {
        addCell(platform::Sprite::createWithSpriteFrameName(name), name, index++, gridHeight);
    }
    for (const std::string& file : m_contents.plainImages) {
        addCell(platform::Sprite::create(file), file, index++, gridHeight);
    }
    for (const std::string& name : m_contents.armatureNames) {
        addCell(platform::Armature::create(name), name + " (animation)", index++, gridHeight);
    }
    // Start at the top of the grid.
    m_scroll->setContentOffset(Vec2(0, m_scroll->minOffsetY()));
    return true;
}

void GalleryScene::addCell(platform::Node* picture, const std::string& name, int index, float gridTop) {
    const float left = static_cast<float>(index % kColumns) * kCellWidth;
    // Cell 5 is column 1, row 1: its left edge is 160 and its top is 180 below the grid's top.
    // With the 2 point margin its lower left corner lands at 162, 358 below the top.
    const float top = gridTop - static_cast<float>(index / kColumns) * kCellHeight;
    const bool shade = ((index % kColumns) + (index / kColumns)) % 2 == 0;
    // Mid-grey behind the pictures, so dark art and light art both stand out; the names sit
    // on a dark strip of their own.
    auto* cell = platform::LayerColor::create(
        shade ? Color4B(150, 152, 160, 255) : Color4B(136, 138, 146, 255), kCellWidth - 4, kCellHeight - 4);
    cell->setPosition(left + 2, top - kCellHeight + 2);
    m_scroll->addChild(cell);
    cell->addChild(platform::LayerColor::create(Color4B(40, 42, 50, 255), kCellWidth - 4, kNameHeight));

    // This comes to 101, so a picture of the full 140 points reaches from 31 to 171: clear of the
    // name strip, which ends at 30, and inside the cell's 176.
    const float pictureCentreY = kCellHeight - 4 - (kCellHeight - kNameHeight) / 2;
    // Armatures are picked out first, because their declared size does not tell how far they draw.
    // A null picture adds nothing, but the cell still gets its name, which shows what could not be
    // created.
    if (auto* armature = dynamic_cast<platform::Armature*>(picture)) {
        fitAnimationInto(armature, kPictureBox, Vec2((kCellWidth - 4) / 2, pictureCentreY));
        cell->addChild(armature);
    } else if (picture) {
        fitInto(picture, kPictureBox);
        picture->setPosition((kCellWidth - 4) / 2, pictureCentreY);
        cell->addChild(picture);
    }
    auto* label = platform::Label::createWithSystemFont(name, "Arial", kNameFontSize);
    float width = label->getContentSize().width;
    // Long names are shrunk to 150 points to stay inside the 156 point cell; a 300 point name is
    // drawn at half size.
    if (width > kCellWidth - 10) label->setScale((kCellWidth - 10) / width);
    label->setPosition((kCellWidth - 4) / 2, kNameHeight / 2);
    cell->addChild(label);
}

void GalleryScene::scrollBy(float points) {
    if (m_scroll) m_scroll->setContentOffset(m_scroll->getContentOffset() + Vec2(0, points));
}

bool GalleryApplication::applicationDidFinishLaunching() {
    platform::Director& director = platform::Director::getInstance();
    // Set before the scene is created, because init lays the grid out from the window size. The
    // width of 640 holds exactly four columns of 160.
    director.setDesignResolutionSize(640, 960, platform::ResolutionPolicy::FIXED_WIDTH);
    GalleryScene* gallery = GalleryScene::create();
    if (!gallery) return false;
    director.runWithScene(gallery);
    return true;
}

void GalleryApplication::applicationDidEnterBackground() {
    platform::Director::getInstance().pause();
    platform::Audio::get().pauseBackgroundMusic();
}

void GalleryApplication::applicationWillEnterForeground() {
    platform::Director::getInstance().resume();
    platform::Audio::get().resumeBackgroundMusic();
}

}  // namespace desktop
