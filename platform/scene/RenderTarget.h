#pragma once
// What a node draws into. The scene graph knows nothing of SDL: the renderer implements
// this interface, and headless runs draw into nothing or into a recording target.
// All positions are design points with y up; the renderer maps them to pixels.
#include <string>

#include "platform/base/Geometry.h"

namespace platform {

// A picture region of a texture file: the rectangle in pixels of the texture (before any
// rotation the packer applied) and whether the packer stored it rotated 90° clockwise.
struct TextureRegion {
    std::string textureFile;  // full path as found by FileUtils
    Rect rect;                // in texture pixels, y down, as atlases store it
    bool rotated = false;
};

struct Quad {
    // Corners in world design points: bottom-left, bottom-right, top-right, top-left.
    Vec2 bl, br, tr, tl;
};

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Draws `region` mapped onto `quad` (corners match the region's unrotated corners).
    // `u0..v1` select a sub-part of the region in 0–1 (bar indicators reveal part of a picture):
    // u runs left to right and v top to bottom in the picture's upright orientation.
    virtual void drawTexture(const TextureRegion& region, const Quad& quad, Color4B tint, float u0 = 0,
                             float v0 = 0, float u1 = 1, float v1 = 1) = 0;
    virtual void drawSolid(const Quad& quad, Color4B colour) = 0;
    // Text with its box's lower-left corner at world transform origin; `transform` maps the
    // text box (0..width, 0..height, y up) into the world.
    virtual void drawText(const std::string& utf8, const std::string& fontName, float fontSize,
                          const AffineTransform& transform, Size box, int hAlign, Color4B colour) = 0;
    // Clipping to an axis-aligned world rectangle; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    // Measures a single line of text in points (labels size themselves with it).
    virtual Size measureText(const std::string& utf8, const std::string& fontName, float fontSize) = 0;
    // False while the target throws every draw away (a headless step nobody looks at): the
    // scene then skips its walk.
    virtual bool isPainting() const { return true; }
};

}  // namespace platform
