#pragma once
// A picture node. Its content size is the frame's original size (atlas frames) or the
// image's pixel size (plain image files, read from the file header). A missing frame or
// image is logged and the sprite draws nothing, with content size 0 × 0.
// Anchor default (0.5, 0.5).
// The create() functions never return null: a missing picture gives the empty sprite above.
#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

class Sprite : public Node {
public:
    static Sprite* create();                              // empty
    static Sprite* create(const std::string& imageFile);  // a plain image file
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;
    virtual bool initWithFile(const std::string& imageFile);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Changing the picture keeps position, anchor and scale; the content size follows it.
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    // Both at once, for callers that resolved `frameName` themselves (see
    // SpriteFrameCache::generation): no lookup, and the name is copied into storage kept.
    void setSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    void setTexture(const std::string& imageFile);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    // The frame name or image file last asked for ("" for an empty sprite), even if missing.
    const std::string& getPictureName() const { return m_pictureName; }
    bool hasPicture() const { return m_frame.get() != nullptr; }

    void setFlippedX(bool flipped) { m_flippedX = flipped; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) override;

protected:
    Sprite();
    // The quad of the visible (trimmed) picture in content space.
    Quad pictureQuad(const AffineTransform& world) const;

    RefPtr<SpriteFrame> m_frame;
    std::string m_pictureName;
    bool m_flippedX = false, m_flippedY = false;
};

}  // namespace platform
