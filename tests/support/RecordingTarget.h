/*
 * Turns every draw, text and clip call into one Draw entry appended to a single public vector, so
 * the order of entries is the order of calls. Clips are entries of their own and are not applied
 * to the draws between them: a test works out from the surrounding push and pop entries which clip
 * was in force. Entries pile up until the test clears the vector.
 */
#pragma once
// A render target that records what is drawn, in order, for tests of draw order, clipping,
// tints and revealed picture parts.
#include <string>
#include <vector>

#include "platform/scene/RenderTarget.h"

namespace testing_support {

class RecordingTarget final : public platform::RenderTarget {
public:
    struct Draw {
        std::string what;     // "texture", "solid", "text", "pushClip", "popClip"
        std::string picture;  // texture file, or the text
        platform::Quad quad;
        platform::Color4B colour;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        platform::Rect clip;
    };

    void drawTexture(const platform::TextureRegion& region, const platform::Quad& quad,
                     platform::Color4B tint, float u0, float v0, float u1, float v1) override {
        Draw d;
        d.what = "texture";
        // The region's origin, cut to whole numbers, follows the file name, so regions of one
        // atlas stay apart: origin (32, 64) in "a.png" gives "a.png#32,64".
        d.picture = region.textureFile + "#" + std::to_string(static_cast<int>(region.rect.origin.x)) + "," +
                    std::to_string(static_cast<int>(region.rect.origin.y));
        d.quad = quad;
        d.colour = tint;
        d.u0 = u0;
        d.v0 = v0;
        d.u1 = u1;
        d.v1 = v1;
        draws.push_back(d);
    }
    void drawSolid(const platform::Quad& quad, platform::Color4B colour) override {
        Draw d;
        d.what = "solid";
        d.quad = quad;
        d.colour = colour;
        draws.push_back(d);
    }
    void drawText(const std::string& utf8, const std::string&, float,
                  const platform::AffineTransform& transform, platform::Size box, int,
                  platform::Color4B colour) override {
        Draw d;
        d.what = "text";
        d.picture = utf8;
        // The quad is the transformed text box, not the extent of the text itself.
        d.quad = platform::Quad{transform.apply({0, 0}), transform.apply({box.width, 0}),
                                transform.apply({box.width, box.height}), transform.apply({0, box.height})};
        d.colour = colour;
        draws.push_back(d);
    }
    void pushClip(const platform::Rect& worldRect) override {
        Draw d;
        d.what = "pushClip";
        d.clip = worldRect;
        draws.push_back(d);
    }
    void popClip() override {
        Draw d;
        d.what = "popClip";
        draws.push_back(d);
    }
    platform::Size measureText(const std::string& utf8, const std::string&, float fontSize) override {
        // Counts bytes, not characters, so the result needs no font: four bytes at size 20 measure
        // 40 by 20.
        return platform::Size(fontSize * 0.5f * static_cast<float>(utf8.size()), fontSize);
    }

    std::vector<Draw> draws;
};

}  // namespace testing_support
