#include "base/ScreenKit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/app/Director.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace screen {

float windowHeight() { return platform::Director::getInstance().getWinSize().height; }

void removeAtFrameEnd(platform::Node* node) {
    if (!node || !node->getParent()) return;
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

platform::Sprite* addPicture(platform::Node* parent, const std::string& frame, const platform::Vec2& position,
                             int z) {
    if (!parent) return nullptr;
    platform::Sprite* sprite = platform::Sprite::createWithSpriteFrameName(frame);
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
    button->setPosition(position);
    if (handler) {
        button->setTouchEnabled(true);
        button->addTouchEventListener(handler);
    }
    parent->addChild(button, z);
    return button;
}

std::vector<int> decimalDigits(int value) {
    long long magnitude = std::llabs(static_cast<long long>(value));
    std::vector<int> digits;
    // The body runs before the test, so 0 still yields one digit instead of an empty list.
    do {
        digits.insert(digits.begin(), static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return digits;
}

int decimalDigits(int value, int (&digits)[10]) {
    // Widened before the sign is dropped, because the magnitude of the smallest int, 2147483648,
    // does not fit in an int. It has ten digits, which is also the most the arrays must hold.
    long long magnitude = std::llabs(static_cast<long long>(value));
    int reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<int>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    // Digits come out lowest first and are turned round here: 907 gives 7, 0, 9, then 9, 0, 7 with
    // a count of 3. Entries past the count are left untouched.
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

std::string frameName(const std::string& pattern, int value) {
    char name[128];
    // The pattern is used as the format string itself, so it must hold exactly one int conversion.
    // A name longer than 127 characters is cut off.
    std::snprintf(name, sizeof name, pattern.c_str(), value);
    return name;
}

std::vector<platform::Sprite*> addDigits(platform::Node* parent, const std::string& pattern, int value,
                                         const platform::Vec2& first, const platform::Vec2& step, int z) {
    std::vector<platform::Sprite*> sprites;
    std::vector<int> digits = decimalDigits(value);
    for (size_t i = 0; i < digits.size(); ++i) {
        platform::Sprite* sprite =
            platform::Sprite::createWithSpriteFrameName(digitFrame(pattern, digits[i]));
        sprite->setPosition(first + step * static_cast<float>(i));
        if (parent) parent->addChild(sprite, z);
        sprites.push_back(sprite);
    }
    return sprites;
}

DigitPictures::DigitPictures(const std::string& pattern) {
    for (int digit = 0; digit < 10; ++digit) m_digits[digit].name = digitFrame(pattern, digit);
}

void addDigits(platform::Node* parent, DigitPictures& pictures, int value, const platform::Vec2& first,
               const platform::Vec2& step, int z) {
    int digits[10];
    const int count = decimalDigits(value, digits);
    for (int i = 0; i < count; ++i) {
        platform::Sprite* sprite = platform::Sprite::create();
        platform::ResolvedFrame& picture = pictures[digits[i]];
        sprite->setSpriteFrame(picture.get(), picture.name);
        sprite->setPosition(first + step * static_cast<float>(i));
        if (parent) parent->addChild(sprite, z);
    }
}

void addModalBackdrop(platform::Node* dialog, const platform::Size& dimSize) {
    if (!dialog) return;
    platform::Director& director = platform::Director::getInstance();
    platform::Size visible = director.getVisibleSize();
    platform::Vec2 origin = director.getVisibleOrigin();

    platform::Button* blocker =
        platform::Button::create("kong.png", "kong.png", "kong.png", platform::TextureResType::PLIST);
    blocker->setPosition(origin + platform::Vec2(visible.width / 2, visible.height / 2));
    blocker->setTouchEnabled(true);
    blocker->setScale(20);
    dialog->addChild(blocker, -15);

    platform::Size size = (dimSize.width > 0 && dimSize.height > 0) ? dimSize : visible;
    platform::LayerColor* dim =
        platform::LayerColor::create(platform::Color4B(0, 0, 0, 110), size.width, size.height);
    dialog->addChild(dim, -10);
}

}  // namespace screen
