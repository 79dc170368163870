/*
 * Finds out whether a scene would draw anything by visiting it with a target that only counts draw
 * calls. Clips are ignored and colours are not looked at, so a clipped or fully transparent draw
 * still counts as drawing.
 */
#include "hosts/desktop/SceneProbe.h"

#include "platform/scene/Node.h"
#include "platform/scene/RenderTarget.h"

namespace desktop {

namespace {

class CountingTarget final : public platform::RenderTarget {
public:
    explicit CountingTarget(platform::RenderTarget& measurer) : m_measurer(measurer) {}
    int draws = 0;

    void drawTexture(const platform::TextureRegion&, const platform::Quad&, platform::Color4B, float, float,
                     float, float) override {
        ++draws;
    }
    void drawSolid(const platform::Quad&, platform::Color4B) override { ++draws; }
    void drawText(const std::string&, const std::string&, float, const platform::AffineTransform&,
                  platform::Size, int, platform::Color4B) override {
        ++draws;
    }
    void pushClip(const platform::Rect&) override {}
    void popClip() override {}
    // Passed on to the real measurer, so nodes that size themselves by their text get true sizes
    // during the walk.
    platform::Size measureText(const std::string& utf8, const std::string& fontName,
                               float fontSize) override {
        return m_measurer.measureText(utf8, fontName, fontSize);
    }

private:
    platform::RenderTarget& m_measurer;
};

}  // namespace

bool drawsNothing(platform::Node* root, platform::RenderTarget& measurer) {
    // No scene at all counts as an empty one.
    if (!root) return true;
    CountingTarget counter(measurer);
    root->visit(counter, platform::AffineTransform::identity(), 255);
    return counter.draws == 0;
}

}  // namespace desktop
