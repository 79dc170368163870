#pragma once
// A button with three pictures (normal, pressed, disabled), either atlas frames or plain
// image files. It registers a one-by-one touch listener (swallowing) when it enters the
// scene. It claims a touch that begins inside its box while it and every ancestor are
// visible and it is touch-enabled, and reports BEGAN, MOVED, ENDED (lifted inside its box)
// or CANCELED (lifted outside, or taken over by a scroll view drag) to its handler.
// While pressed it shows the pressed picture. A disabled button (setEnabled(false)) shows
// the disabled picture ("bright" off) and claims nothing.
// The create() functions never return null (missing pictures are drawn as nothing).
#include <functional>
#include <string>

#include "platform/scene/Node.h"

namespace platform {

class Sprite;
class Label;
class EventListenerTouchOneByOne;
class Touch;

enum class TextureResType { LOCAL = 0, PLIST = 1 };

class Button final : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Empty names: the normal picture is used for that state.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    static Button* create();
    bool init() override;
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void addTouchEventListener(const TouchCallback& callback) { m_callback = callback; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Enabled and bright together, as a disabled button is drawn greyed.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallow; }
    // Zooms the button slightly while pressed.
    void setPressedActionEnabled(bool enabled) { m_zoomOnPress = enabled; }
    bool isHighlighted() const { return m_pressed; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleFontName(const std::string& name);
    void setTitleColor(const Color3B& colour);

    // Hit test in world points against the button's box.
    bool hitTest(const Vec2& worldPoint) const;
    // Cancels a press in progress (reports CANCELED); used by an enclosing scroll view.
    void cancelPress();
    // Where the last touch that ended on this button was lifted (world points), so a tap a
    // covering button caught can be handed on to what lies under it.
    Vec2 getTouchEndPosition() const { return m_touchEndPosition; }

    void onEnter() override;
    void onExit() override;
    void setContentSize(const Size& size) override;

protected:
    Button();
    ~Button() override;
    void showState();
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    void report(TouchEventType type);

    Sprite* m_normal = nullptr;
    Sprite* m_pressedSprite = nullptr;
    Sprite* m_disabledSprite = nullptr;
    Label* m_title = nullptr;
    RefPtr<EventListenerTouchOneByOne> m_listener;
    TouchCallback m_callback;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_swallow = true;
    bool m_zoomOnPress = false;
    bool m_pressed = false;        // shown pressed: a press in progress with the finger inside
    bool m_trackingPress = false;  // a claimed touch whose press has not ended or been cancelled
    float m_scaleBeforePress = 1;
    int m_reporting = 0;  // > 0 while the handler runs
    Vec2 m_touchEndPosition;
};

}  // namespace platform
