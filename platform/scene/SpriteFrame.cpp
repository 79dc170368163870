/*
 * Builds a frame from its texture file, rectangle and trim data and returns it autoreleased, so a
 * caller that keeps it must retain it.
 */
#include "platform/scene/SpriteFrame.h"

namespace platform {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->m_region.textureFile = textureFile;
    frame->m_region.rect = rect;
    frame->m_region.rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

}  // namespace platform
