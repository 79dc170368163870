/*
 * Turns touches that begin inside the button's box into press events for one handler, and shows
 * one of three child sprites to match the state. A listener registered on entering the scene feeds
 * the four touch methods, which tell the nearest enclosing scroll view about the touch before they
 * report to the handler. m_trackingPress means a claimed press is still open, m_pressed that it is
 * shown as pressed; the two differ while the finger has slid outside. Changes to these flags, or
 * to enabled and bright, are followed by showState, which alone picks the visible sprite.
 */
#include "platform/scene/Button.h"

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/base/Assert.h"
#include "platform/scene/Label.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"

namespace platform {

namespace {

constexpr int kPictureZ = -2;  // pictures and title draw under any child added later
constexpr int kTitleZ = -1;
constexpr float kPressedZoom = 1.1f;

// With nested scroll views this finds the innermost one, and the button passes its touches to that
// one only.
ScrollView* enclosingScrollView(const Node* node) {
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) return scroll;
    return nullptr;
}

// A touch outside any enclosing scroll view's window hits nothing clipped inside it.
bool insideClippingAncestors(const Node* node, const Vec2& worldPoint) {
    // Every scroll view up the tree is checked, not just the nearest, because an outer window can
    // cut off part of an inner one.
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(p))
            if (!scroll->getViewRectInWorld().containsPoint(worldPoint)) return false;
    return true;
}

void loadPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    if (type == TextureResType::PLIST)
        sprite->setSpriteFrame(name);
    else
        sprite->setTexture(name);
}

}  // namespace

Button::Button() { m_anchor = Vec2(0.5f, 0.5f); }

Button::~Button() {
    // The listener's callbacks hold a bare pointer to this button, so it has to leave the
    // dispatcher before the button is gone.
    if (m_listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
        m_listener.reset();
    }
}

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        PLATFORM_REPORT("Button::create initialize return false");
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    if (!Node::init()) return false;
    // These members are plain pointers that hold no reference of their own, so the sprites must
    // stay children for as long as the button uses them.
    m_normal = Sprite::create();
    m_pressedSprite = Sprite::create();
    m_disabledSprite = Sprite::create();
    Node::addChild(m_normal, kPictureZ);
    Node::addChild(m_pressedSprite, kPictureZ);
    Node::addChild(m_disabledSprite, kPictureZ);
    m_touchEnabled = true;
    showState();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (!m_normal) return;
    loadPicture(m_normal, name, type);
    // Only the normal picture sets the size of the button, and so its touch box. The call also
    // centres all the pictures again.
    setContentSize(m_normal->getContentSize());
    showState();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (!m_pressedSprite) return;
    // Clearing the sprite leaves the state without a picture, which sends showState back to the
    // normal one.
    if (name.empty())
        m_pressedSprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    else
        loadPicture(m_pressedSprite, name, type);
    showState();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (!m_disabledSprite) return;
    if (name.empty())
        m_disabledSprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    else
        loadPicture(m_disabledSprite, name, type);
    showState();
}

void Button::setContentSize(const Size& size) {
    Node::setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    // Sprites and title may not exist yet, hence the null check. The casts give the list a single
    // element type.
    for (Node* picture : {static_cast<Node*>(m_normal), static_cast<Node*>(m_pressedSprite),
                          static_cast<Node*>(m_disabledSprite), static_cast<Node*>(m_title)})
        if (picture) picture->setPosition(centre);
}

void Button::showState() {
    if (!m_normal) return;
    // A state without its own picture shows the normal one.
    Sprite* shown = m_normal;
    // The disabled picture is tested first, so it wins over the pressed one. With bright off alone
    // it is shown too, yet the button still claims touches.
    if ((!m_enabled || !m_bright) && m_disabledSprite->hasPicture())
        shown = m_disabledSprite;
    else if (m_pressed && m_enabled && m_pressedSprite->hasPicture())
        shown = m_pressedSprite;
    m_normal->setVisible(shown == m_normal);
    m_pressedSprite->setVisible(shown == m_pressedSprite);
    m_disabledSprite->setVisible(shown == m_disabledSprite);
    // The zoom goes to the pictures and title, not to the button itself, so the touch box keeps
    // its size: a button 100 wide is drawn 110 wide but is still hit over 100.
    const float zoom = m_pressed && m_zoomOnPress ? kPressedZoom : 1.0f;
    for (Sprite* picture : {m_normal, m_pressedSprite, m_disabledSprite}) picture->setScale(zoom);
    if (m_title) m_title->setScale(zoom);
}

void Button::setTouchEnabled(bool enabled) {
    m_touchEnabled = enabled;
    // An open press is closed here, or it would go on reporting moves after touches were switched
    // off.
    if (!enabled && m_trackingPress) cancelPress();
}

void Button::setEnabled(bool enabled) {
    // The flags change before the press is cancelled, so a handler receiving CANCELED already
    // finds the button disabled.
    m_enabled = enabled;
    m_bright = enabled;
    if (!enabled && m_trackingPress) cancelPress();
    showState();
}

void Button::setBright(bool bright) {
    m_bright = bright;
    showState();
}

void Button::setSwallowTouches(bool swallow) {
    m_swallow = swallow;
    if (m_listener) m_listener->setSwallowTouches(swallow);
}

void Button::setTitleText(const std::string& text) {
    if (!m_title) {
        m_title = Label::createWithSystemFont(text, "Arial", 24);
        if (!m_title) return;
        Node::addChild(m_title, kTitleZ);
        m_title->setPosition(m_contentSize.width / 2, m_contentSize.height / 2);
        return;
    }
    m_title->setString(text);
}

const std::string& Button::getTitleText() const {
    // The function returns a reference, so the empty text needs an object that outlives the call.
    // It is never freed and stays valid during program exit.
    static const std::string* none = new std::string();
    return m_title ? m_title->getString() : *none;
}

void Button::setTitleFontSize(float size) {
    // An empty title is created first, so that a style set before the text is kept for it. The
    // font name and colour setters do the same.
    if (!m_title) setTitleText("");
    if (m_title) m_title->setSystemFontSize(size);
}

void Button::setTitleFontName(const std::string& name) {
    if (!m_title) setTitleText("");
    if (!m_title) return;
    // The label keeps its font at creation; a new name means a new label with the same text.
    Label* replacement =
        Label::createWithSystemFont(m_title->getString(), name, m_title->getSystemFontSize());
    // The old title is removed only once its replacement exists, so a failure here leaves the
    // button with the title it had.
    if (!replacement) return;
    replacement->setTextColor(m_title->getTextColor());
    replacement->setPosition(m_title->getPosition());
    Node::removeChild(m_title, true);
    m_title = replacement;
    Node::addChild(m_title, kTitleZ);
}

void Button::setTitleColor(const Color3B& colour) {
    if (!m_title) setTitleText("");
    if (m_title) m_title->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
}

bool Button::hitTest(const Vec2& worldPoint) const {
    // The point is brought into the button's own space, where the box starts at (0, 0) wherever
    // the button is placed.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

void Button::cancelPress() {
    if (!m_trackingPress) return;
    // The handler may drop the last other reference to the button; this one keeps it alive until
    // the method returns.
    RefPtr<Button> self(this);
    // Both flags are cleared before the report, so a handler that calls cancelPress again returns
    // at once.
    m_trackingPress = false;
    m_pressed = false;
    showState();
    // A handler that disables its own button mid-press is not called again from inside itself.
    if (m_reporting == 0) report(TouchEventType::CANCELED);
}

void Button::report(TouchEventType type) {
    // Through a copy: a handler may replace itself, and must not be destroyed while it runs.
    if (!m_callback) return;
    const TouchCallback callback = m_callback;
    // A count rather than a flag, so the end of a nested report does not mark the outer one as
    // finished.
    ++m_reporting;
    callback(this, type);
    --m_reporting;
}

void Button::onEnter() {
    Node::onEnter();
    // A listener still held is kept, so that touches are not reported twice.
    if (m_listener) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(m_swallow);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { touchCancelled(touch); };
    // Our own reference: a cleanup() may unregister it behind our back.
    m_listener = listener;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void Button::onExit() {
    if (m_listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
        m_listener.reset();
    }
    // A press cannot outlive the button's time on screen; nobody is told, as in a scene change.
    m_trackingPress = false;
    m_pressed = false;
    showState();
    Node::onExit();
}

bool Button::touchBegan(Touch* touch) {
    if (!m_touchEnabled || !m_enabled || !isVisibleInTree()) return false;
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !insideClippingAncestors(this, location)) return false;
    RefPtr<Button> self(this);  // the handler may remove the button
    // The flags are set before the scroll view hears of the touch. If it cancels the press during
    // that call, the check below finds tracking off and BEGAN is not reported, but the touch stays
    // claimed.
    m_trackingPress = true;
    m_pressed = true;
    showState();
    if (ScrollView* scroll = enclosingScrollView(this))
        scroll->interceptButtonTouch(this, touch, static_cast<int>(TouchPhase::Began));
    if (m_trackingPress) report(TouchEventType::BEGAN);
    return true;
}

void Button::touchMoved(Touch* touch) {
    RefPtr<Button> self(this);
    // Hidden during the press: the press is over, and a hidden view does not scroll.
    if (!isVisibleInTree()) {
        cancelPress();
        return;
    }
    // Inside a scroll view every move goes there first: once it takes the drag the press
    // is cancelled and the rest of the touch scrolls.
    if (ScrollView* scroll = enclosingScrollView(this)) {
        // This comes before the tracking check on purpose: after the drag has cancelled the press,
        // later moves must still reach the scroll view, and cancelPress then does nothing.
        if (scroll->interceptButtonTouch(this, touch, static_cast<int>(TouchPhase::Moved))) {
            cancelPress();
            return;
        }
    }
    if (!m_trackingPress) return;
    // On a box 100 wide, moving from x 90 to 120 shows the button unpressed and moving back to 95
    // shows it pressed again. MOVED is reported each time.
    const bool inside = hitTest(touch->getLocation());
    if (inside != m_pressed) {
        m_pressed = inside;
        showState();
    }
    report(TouchEventType::MOVED);
}

void Button::touchEnded(Touch* touch) {
    RefPtr<Button> self(this);
    if (ScrollView* scroll = enclosingScrollView(this))
        scroll->interceptButtonTouch(this, touch, static_cast<int>(TouchPhase::Ended));
    // The scroll view has been told by now, even if the press was cancelled earlier, so it can
    // finish its own handling of the touch.
    if (!m_trackingPress) return;
    if (!isVisibleInTree()) {
        cancelPress();
        return;
    }
    const bool inside = hitTest(touch->getLocation());
    m_touchEndPosition = touch->getLocation();
    // The press is closed before the report, so a handler that disables the button on ENDED does
    // not set off a CANCELED as well.
    m_trackingPress = false;
    m_pressed = false;
    showState();
    report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Button::touchCancelled(Touch* touch) {
    RefPtr<Button> self(this);
    if (ScrollView* scroll = enclosingScrollView(this))
        scroll->interceptButtonTouch(this, touch, static_cast<int>(TouchPhase::Cancelled));
    cancelPress();
}

}  // namespace platform
