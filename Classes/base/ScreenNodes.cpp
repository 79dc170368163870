/*
 * Places single atlas pictures and buttons on a screen. Both functions check the parent first,
 * create the node, position it and only then attach it, so a failed creation leaves the parent
 * unchanged. The returned pointer is for further set-up, while the parent holds the node.
 */
#include "base/ScreenNodes.h"

#include "platform/scene/Sprite.h"

namespace screen {

platform::Sprite* addPicture(platform::Node* parent, const std::string& frame, const platform::Vec2& position,
                             int z) {
    if (!parent) return nullptr;
    platform::Sprite* sprite = platform::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

platform::Button* addButton(platform::Node* parent, const std::string& normal, const std::string& pressed,
                            const platform::Vec2& position, int z,
                            const platform::Button::TouchCallback& handler) {
    if (!parent) return nullptr;
    platform::Button* button =
        platform::Button::create(normal, pressed, pressed, platform::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setPosition(position);
    // An empty handler tests false, and the button then keeps the touch setting it was created
    // with.
    if (handler) {
        button->setTouchEnabled(true);
        button->addTouchEventListener(handler);
    }
    parent->addChild(button, z);
    return button;
}

}  // namespace screen
