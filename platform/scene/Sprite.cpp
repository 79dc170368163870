/*
 * Turns a picture name into a SpriteFrame and draws it through a RenderTarget. Each create
 * function allocates a node and passes the matching init to makeSprite; the functions that change
 * the picture all end in setSpriteFrame(SpriteFrame*), which stores the frame and sets the content
 * size together. A plain image file gets a frame that covers the whole picture, so draw and
 * pictureQuad need no separate case for it. Image sizes are remembered for the life of the process
 * in one map shared by the sprites.
 */
#include "platform/scene/Sprite.h"

#include <map>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/ImageInfo.h"
#include "platform/scene/RenderTarget.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {

namespace {

// Image sizes by full path (data files do not change while the program runs); a
// missing or unreadable image is remembered too, so it is logged once.
struct ImageEntry {
    bool ok = false;
    Size size;
};

// The map is allocated on first use and not destroyed at exit, so a sprite made during static
// destruction can still use it.
std::map<std::string, ImageEntry>& imageSizes() {
    static auto* sizes = new std::map<std::string, ImageEntry>();
    return *sizes;
}

// Only the size is remembered; each call makes a new autoreleased frame, which setSpriteFrame
// keeps alive through its RefPtr.
SpriteFrame* frameForImage(const std::string& imageFile) {
    static auto* reported = new std::map<std::string, bool>();
    const std::string path = FileUtils::getInstance().fullPathForFilename(imageFile);
    if (path.empty()) {
        // A name with no full path has no key in imageSizes(), so the names already logged are
        // kept in a map of their own.
        if (!(*reported)[imageFile]) {
            (*reported)[imageFile] = true;
            logError("Sprite: image file \"%s\" not found", imageFile.c_str());
        }
        return nullptr;
    }
    auto found = imageSizes().find(path);
    if (found == imageSizes().end()) {
        ImageEntry entry;
        entry.ok = readImageSize(path, entry.size);
        found = imageSizes().emplace(path, entry).first;
        if (!entry.ok) logError("Sprite: image file \"%s\" is not a readable PNG or JPEG", imageFile.c_str());
    }
    if (!found->second.ok) return nullptr;
    const Size size = found->second.size;
    // A 64 × 32 image gives the rectangle (0, 0, 64, 32) with offset 0, so pictureQuad spans (0,
    // 0) to (64, 32) before the transform.
    return SpriteFrame::create(path, Rect(0, 0, size.width, size.height), false, Vec2(0, 0), size);
}

// Owns `sprite` until init has run: a failed one is deleted, a good one is autoreleased, so the
// caller must retain it to keep it.
template <class Init>
Sprite* makeSprite(Sprite* sprite, Init init) {
    if (!init(sprite)) {
        PLATFORM_REPORT("Sprite::create initialize return false");
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite::Sprite() { m_anchor = Vec2(0.5f, 0.5f); }

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& imageFile) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(imageFile); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

bool Sprite::init() { return Node::init(); }

// A missing picture still gives a sprite (empty, logged): screens keep their layout and
// nothing dereferences a null sprite.
bool Sprite::initWithFile(const std::string& imageFile) {
    if (!init()) return false;
    setTexture(imageFile);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    setSpriteFrame(frameName);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    m_pictureName = frameName;
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

void Sprite::setSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    m_pictureName = frameName;
    setSpriteFrame(frame);
}

// A null frame empties the sprite and shrinks the content size to 0 × 0, so a failed lookup does
// not leave the old picture's size behind.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = RefPtr<SpriteFrame>(frame);
    setContentSize(frame ? frame->getOriginalSize() : Size(0, 0));
}

void Sprite::setTexture(const std::string& imageFile) {
    m_pictureName = imageFile;
    // An empty name asks for no picture: it skips the search and logs nothing.
    setSpriteFrame(imageFile.empty() ? nullptr : frameForImage(imageFile));
}

// Needs a frame; draw checks for one first. With an original size of 100 × 80, a trimmed 60 × 40
// and offset (10, -5) the centre is (60, 35), so x runs from 30 to 90 and y from 15 to 55. Flipped
// in x, left becomes 70 and right 10.
Quad Sprite::pictureQuad(const AffineTransform& world) const {
    const SpriteFrame* frame = m_frame.get();
    const Size original = frame->getOriginalSize();
    const Size trimmed = frame->getRect().size;
    const float cx = original.width / 2 + frame->getOffset().x;
    const float cy = original.height / 2 + frame->getOffset().y;
    float left = cx - trimmed.width / 2, right = cx + trimmed.width / 2;
    float bottom = cy - trimmed.height / 2, top = cy + trimmed.height / 2;
    // Flipping mirrors the picture inside the content box; each corner keeps its texture
    // corner, so the picture is drawn mirrored.
    if (m_flippedX) {
        left = original.width - left;
        right = original.width - right;
    }
    if (m_flippedY) {
        bottom = original.height - bottom;
        top = original.height - top;
    }
    return Quad{world.apply({left, bottom}), world.apply({right, bottom}), world.apply({right, top}),
                world.apply({left, top})};
}

void Sprite::draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) {
    if (!m_frame || displayedOpacity == 0) return;
    // The alpha is `displayedOpacity` alone; m_color gives only the tint.
    target.drawTexture(m_frame->getRegion(), pictureQuad(world),
                       Color4B(m_color.r, m_color.g, m_color.b, displayedOpacity));
}

}  // namespace platform
