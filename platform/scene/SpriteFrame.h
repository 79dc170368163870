#pragma once
// One picture of an atlas (or a whole image file).
// SpriteFrame::create never returns null.
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/RenderTarget.h"

namespace platform {

class SpriteFrame final : public Ref {
public:
    // `rect` in texture pixels (y down); `offset` of the trimmed rectangle's centre from the
    // original picture's centre, in points, y up; `originalSize` the untrimmed size.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    const std::string& getTextureFile() const { return m_region.textureFile; }
    const Rect& getRect() const { return m_region.rect; }
    bool isRotated() const { return m_region.rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    const TextureRegion& getRegion() const { return m_region; }

private:
    SpriteFrame() = default;
    TextureRegion m_region;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace platform
