/*
 * Draws a picture of which only one rectangle shows, chosen by percentage, midpoint and change
 * rate. The setters just store values; each draw works the rectangle out anew in content space,
 * cuts it to the box the trimmed frame really fills, and turns the result into a world quad with
 * matching texture coordinates. The picture serves as a source of frame, colour and size, so its
 * own position and scale play no part.
 */
#include "platform/scene/BarIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Assert.h"
#include "platform/scene/RenderTarget.h"
#include "platform/scene/Sprite.h"

namespace platform {

BarIndicator* BarIndicator::create(Sprite* picture) {
    auto* bar = new BarIndicator();
    if (!bar->initWithSprite(picture)) {
        PLATFORM_REPORT("BarIndicator::create initialize return false");
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

BarIndicator* BarIndicator::createWithSpriteFrameName(const std::string& frameName) {
    return create(Sprite::createWithSpriteFrameName(frameName));
}

bool BarIndicator::initWithSprite(Sprite* picture) {
    if (!Node::init()) return false;
    m_anchor = Vec2(0.5f, 0.5f);
    if (!picture) {
        PLATFORM_REPORT("BarIndicator::initWithSprite picture must not be null");
        return false;
    }
    m_picture = picture;
    // The size is taken from the picture once, here, while draw asks the picture for its frame
    // every time.
    setContentSize(picture->getContentSize());
    return true;
}

BarIndicator::~BarIndicator() = default;

void BarIndicator::setPercentage(float percent) {
    // A share of a zero target comes as NaN, which no clamp catches: it shows as empty.
    m_percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

Rect BarIndicator::revealedRect() const {
    // Along each growing axis the revealed share is the percentage, placed so that the
    // midpoint stays fixed; along the other axes the whole picture shows.
    const float alpha = m_percent / 100.0f;
    const float rateX = std::clamp(m_rate.x, 0.0f, 1.0f), rateY = std::clamp(m_rate.y, 0.0f, 1.0f);
    // With rate 1 and 25 percent the share is 0 + 0.25 = 0.25; with rate 0 it is 1 whatever the
    // percentage.
    const float shareX = (1 - rateX) + alpha * rateX;
    const float shareY = (1 - rateY) + alpha * rateY;
    const float midX = std::clamp(m_midpoint.x, 0.0f, 1.0f), midY = std::clamp(m_midpoint.y, 0.0f, 1.0f);
    // The midpoint divides the hidden part between the two sides. For width 200 and share 0.25,
    // midpoint 0.5 gives 0.375, so 75 to 125 shows; midpoint 1 gives 0.75, so 150 to 200 shows.
    const float minX = midX * (1 - shareX), minY = midY * (1 - shareY);
    const float w = m_contentSize.width, h = m_contentSize.height;
    return Rect(minX * w, minY * h, shareX * w, shareY * h);
}

void BarIndicator::draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) {
    SpriteFrame* frame = m_picture ? m_picture->getSpriteFrame() : nullptr;
    if (!frame || displayedOpacity == 0) return;
    const Rect revealed = revealedRect();
    if (revealed.size.width <= 0 || revealed.size.height <= 0) return;
    // The trimmed picture's box in content space; only its revealed part is drawn.
    const Size original = frame->getOriginalSize();
    const Size trimmed = frame->getRect().size;
    if (trimmed.width <= 0 || trimmed.height <= 0) return;
    // The frame offset runs from the centre of the original picture to the centre of the trimmed
    // one. Original width 100, trimmed width 60 and offset 5 give 50 + 5 - 30 = 25, so the box
    // spans 25 to 85.
    const float left = original.width / 2 + frame->getOffset().x - trimmed.width / 2;
    const float bottom = original.height / 2 + frame->getOffset().y - trimmed.height / 2;
    const float x0 = std::max(revealed.getMinX(), left),
                x1 = std::min(revealed.getMaxX(), left + trimmed.width);
    const float y0 = std::max(revealed.getMinY(), bottom),
                y1 = std::min(revealed.getMaxY(), bottom + trimmed.height);
    // The revealed part can lie wholly in the margin that was trimmed away, and then there is
    // nothing to draw.
    if (x1 <= x0 || y1 <= y0) return;
    // u runs left to right, v from the picture's top down.
    const float u0 = (x0 - left) / trimmed.width, u1 = (x1 - left) / trimmed.width;
    // With bottom 10 and trimmed height 40, revealing y 10 to 30 gives v0 = (50 - 30) / 40 = 0.5
    // and v1 = 1, the lower half of the picture.
    const float v0 = (bottom + trimmed.height - y1) / trimmed.height;
    const float v1 = (bottom + trimmed.height - y0) / trimmed.height;
    const Quad quad{world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x1, y1}),
                    world.apply({x0, y1})};
    const Color3B tint = m_picture->getColor();
    target.drawTexture(frame->getRegion(), quad,
                       Color4B(static_cast<uint8_t>(tint.r * m_color.r / 255),
                               static_cast<uint8_t>(tint.g * m_color.g / 255),
                               static_cast<uint8_t>(tint.b * m_color.b / 255), displayedOpacity),
                       u0, v0, u1, v1);
}

}  // namespace platform
