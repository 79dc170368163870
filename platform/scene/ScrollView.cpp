/*
 * Scrolls by moving a single inner container behind a clipped window. Added children are passed on
 * to that container, so scrolling changes one position and the content keeps its own layout.
 * Touches drive one small state machine, interceptButtonTouch, whether they come from the view's
 * own listener or from a button. The listener exists between onEnter and onExit, and leaving also
 * resets any drag in progress.
 */
#include "platform/scene/ScrollView.h"

#include <algorithm>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/base/Assert.h"
#include "platform/scene/RenderTarget.h"

namespace platform {

ScrollView* ScrollView::create(const Size& viewSize) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize)) {
        PLATFORM_REPORT("ScrollView::create initialize return false");
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize) {
    if (!Node::init()) return false;
    m_anchor = Vec2(0, 0);
    setContentSize(viewSize);
    m_container = Node::create();
    if (!m_container) return false;
    m_container->setAnchorPoint(Vec2(0, 0));
    m_container->setContentSize(viewSize);
    // The qualified call is needed: the override would ask the container to add itself, which is
    // refused. Being a child is also what keeps the container alive, as m_container holds no
    // reference.
    Node::addChild(m_container, 0, kInvalidTag);  // the one child of the view itself
    return true;
}

ScrollView::~ScrollView() {
    // The listener's callbacks capture this view as a plain pointer, so it must be unregistered
    // before the view goes.
    if (m_listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
        m_listener.reset();
    }
}

// Only adding is redirected. Removal, tag lookup and getChildren on the view see just the
// container, so go through getContainer() for the content.
void ScrollView::addChild(Node* child) { m_container->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { m_container->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    m_container->addChild(child, localZOrder, tag);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    m_container->setContentSize(size);
    // The offset stays where it was (the content's bottom at first), within the new bounds.
    setContentOffset(getContentOffset());
}

const Size& ScrollView::getInnerContainerSize() const { return m_container->getContentSize(); }

float ScrollView::minOffsetY() const {
    // A view 300 high over a container 1000 high gives -700, where the container's top meets the
    // view's top. A container 200 high gives min(0, 100) = 0, so it cannot scroll.
    return std::min(0.0f, m_contentSize.height - m_container->getContentSize().height);
}

void ScrollView::setContentOffset(const Vec2& offset) {
    // Only the vertical offset is bounded: the view scrolls vertically, and a sideways
    // offset set by the caller stays where it was put.
    m_container->setPosition(Vec2(offset.x, std::clamp(offset.y, minOffsetY(), maxOffsetY())));
}

Vec2 ScrollView::getContentOffset() const { return m_container->getPosition(); }

Rect ScrollView::getViewRectInWorld() const {
    return getNodeToWorldTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

bool ScrollView::interceptButtonTouch(Button*, Touch* touch, int phase) {
    if (!touch) return false;
    switch (static_cast<TouchPhase>(phase)) {
        case TouchPhase::Began:
            // The enabled flag is sampled here, so disabling touch in mid-drag does not stop that
            // drag, and a touch begun while disabled never scrolls.
            m_tracking = m_touchEnabled;
            m_trackedTouch = touch;
            m_dragging = false;
            m_touchStart = touch->getLocation();
            m_offsetAtStart = getContentOffset();
            return false;
        case TouchPhase::Moved: {
            if (!m_tracking || touch != m_trackedTouch) return false;
            const Vec2 location = touch->getLocation();
            // Once set, the drag lasts until the touch ends, even if the finger returns. Distance
            // counts in any direction: 8 points is still a press, 12 is a drag.
            if (!m_dragging && location.distance(m_touchStart) > kScrollDragThreshold) m_dragging = true;
            if (!m_dragging) return false;
            // Measured from the start of the touch rather than the last move, so clamping loses
            // nothing. From offset -100, moving up 150 stops at 0, and coming back to 40 gives
            // -60.
            setContentOffset(Vec2(m_offsetAtStart.x, m_offsetAtStart.y + (location.y - m_touchStart.y)));
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (touch != m_trackedTouch) return false;
            // Saved before the reset, because the result tells the caller whether the touch was a
            // scroll.
            const bool wasDragging = m_dragging;
            m_trackedTouch = nullptr;
            m_tracking = false;
            m_dragging = false;
            return wasDragging;
        }
    }
    return false;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // Entering again with a listener still in place must not register a second one.
    if (m_listener) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!m_touchEnabled || !isVisibleInTree()) return false;
        if (!getViewRectInWorld().containsPoint(touch->getLocation())) return false;
        // The result is ignored because it reports a drag, not a claim; the touch is claimed by
        // returning true.
        interceptButtonTouch(nullptr, touch, static_cast<int>(TouchPhase::Began));
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!isVisibleInTree()) return;  // hidden while held: it stops scrolling
        interceptButtonTouch(nullptr, touch, static_cast<int>(TouchPhase::Moved));
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        // No visibility test here: a view hidden while held must still clear its tracking state.
        interceptButtonTouch(nullptr, touch, static_cast<int>(TouchPhase::Ended));
    };
    listener->onTouchCancelled = [this](Touch* touch, Event*) {
        interceptButtonTouch(nullptr, touch, static_cast<int>(TouchPhase::Cancelled));
    };
    m_listener = listener;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void ScrollView::onExit() {
    if (m_listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
        m_listener.reset();
    }
    m_tracking = false;
    // A kept pointer could match a later touch allocated at the same address.
    m_trackedTouch = nullptr;
    m_dragging = false;
    Node::onExit();
}

void ScrollView::visit(RenderTarget& target, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // Tested before the clip is pushed, so a hidden view adds none and each push has its pop.
    if (!m_visible) return;
    const AffineTransform world = parentToWorld.after(getNodeToParentTransform());
    target.pushClip(world.applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height)));
    // Gets the parent's transform, not world, because Node::visit applies this node's own
    // transform itself.
    Node::visit(target, parentToWorld, parentOpacity);
    target.popClip();
}

}  // namespace platform
