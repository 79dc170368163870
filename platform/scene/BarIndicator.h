#pragma once
// A picture revealed by percent. The growth origin (midpoint, 0–1 in the picture) and the
// change rate (1 along the axes that grow, 0 along the others) choose the shape:
//   midpoint (0, 0), rate (1, 0): grows rightwards from the left edge;
//   midpoint (1, 0), rate (1, 0): grows leftwards from the right edge;
//   midpoint (0, 1), rate (0, 1): grows downwards from the top edge;
//   rate (1, 1): grows in both axes from the midpoint.
// The content size is the picture's; the revealed part is drawn in place. Anchor (0.5, 0.5).
// create(picture) returns null only when given no picture; createWithSpriteFrameName never does
// (a missing frame gives an empty picture).
#include <string>

#include "platform/scene/Node.h"

namespace platform {

class Sprite;

class BarIndicator final : public Node {
public:
    static BarIndicator* create(Sprite* picture);
    static BarIndicator* createWithSpriteFrameName(const std::string& frameName);
    void setMidpoint(const Vec2& midpoint) { m_midpoint = midpoint; }
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate) { m_rate = rate; }
    const Vec2& getBarChangeRate() const { return m_rate; }
    // Clamped to 0–100.
    void setPercentage(float percent);
    float getPercentage() const { return m_percent; }
    Sprite* getSprite() const { return m_picture.get(); }
    // The revealed rectangle in content space.
    Rect revealedRect() const;

    void draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) override;

protected:
    BarIndicator() = default;
    ~BarIndicator() override;
    bool initWithSprite(Sprite* picture);

    RefPtr<Sprite> m_picture;  // not a child: drawn by the bar itself
    Vec2 m_midpoint{0, 0};
    Vec2 m_rate{1, 0};
    float m_percent = 0;
};

}  // namespace platform
