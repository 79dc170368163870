#pragma once
// A vertical scroll view: a clipped window (its content size, the view size) onto an inner
// container (children go there) that is moved by dragging within bounds.
// Content offset = the container's position; it stays within
// [view height − container height, 0] (0 when the container is shorter than the view).
// A drag of more than kScrollDragThreshold points cancels any press of a button inside it
// and scrolls instead. Buttons inside are clipped: a touch outside the view reaches none.
// Anchor (0, 0).
// ScrollView::create never returns null.
#include "platform/scene/Node.h"

namespace platform {

class EventListenerTouchOneByOne;
class Touch;
class Button;

constexpr float kScrollDragThreshold = 10.0f;

class ScrollView final : public Node {
public:
    static ScrollView* create(const Size& viewSize);
    Node* getContainer() const { return m_container; }
    // The scrollable content's size (the container's content size).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setContentOffset(const Vec2& offset);  // clamped to the bounds
    Vec2 getContentOffset() const;
    float minOffsetY() const;
    float maxOffsetY() const { return 0; }
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    bool isDragging() const { return m_dragging; }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;

    // Buttons inside report their touches here first, so a drag can take them over.
    // Returns true when the scroll view has taken the touch (the button then cancels).
    bool interceptButtonTouch(Button* button, Touch* touch, int phase);

    void visit(RenderTarget& target, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void onEnter() override;
    void onExit() override;
    // The view's rectangle in world points.
    Rect getViewRectInWorld() const;

protected:
    ScrollView() = default;
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize);

    Node* m_container = nullptr;
    RefPtr<EventListenerTouchOneByOne> m_listener;
    bool m_touchEnabled = true;
    bool m_dragging = false;
    bool m_tracking = false;
    // The touch that scrolls: the latest to begin. Compared, never dereferenced.
    const Touch* m_trackedTouch = nullptr;
    Vec2 m_touchStart;
    Vec2 m_offsetAtStart;
};

}  // namespace platform
