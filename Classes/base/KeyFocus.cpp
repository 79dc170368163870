#include "base/KeyFocus.h"

#include <algorithm>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"

namespace keys {

namespace {

using platform::Button;
using platform::Node;
using platform::Rect;

constexpr int kRingZ = 1 << 30;
constexpr float kRingWidth = 5;
constexpr float kRingMargin = 4;
constexpr int kListenerPriority = 10;
// What a default button's user data points at (its address is the mark; nothing reads it).
const char kDefaultMark = 'd';

Rect worldBox(const Node* node) {
    const platform::Size size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

bool coversWindow(const Button* button) {
    const platform::Size win = platform::Director::getInstance().getWinSize();
    const Rect box = worldBox(button);
    return box.getMinX() <= 1 && box.getMinY() <= 1 && box.getMaxX() >= win.width - 1 &&
           box.getMaxY() >= win.height - 1;
}

// Buttons in draw order (children with z < 0 before their parent), as touches see them reversed.
void collect(Node* node, std::vector<Button*>& out) {
    if (!node->isVisible()) return;
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], out);
    if (auto* button = dynamic_cast<Button*>(node)) {
        if (button->isTouchEnabled() && button->isEnabled() && button->getContentSize().width > 0)
            out.push_back(button);
    }
    for (; i < children.size(); ++i) collect(children[i], out);
}

}  // namespace

void markDefault(Button* button) {
    if (button) button->setUserData(const_cast<char*>(&kDefaultMark));
}

bool isDefault(const Button* button) { return button && button->getUserData() == &kDefaultMark; }

std::vector<Button*> focusableButtons() {
    std::vector<Button*> all;
    if (platform::Scene* scene = platform::Director::getInstance().getRunningScene()) collect(scene, all);
    std::size_t first = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (coversWindow(all[i])) first = i + 1;
    }
    std::vector<Button*> buttons(all.begin() + static_cast<long>(first), all.end());
    std::stable_partition(buttons.begin(), buttons.end(), [](const Button* b) { return isDefault(b); });
    return buttons;
}

Button* topBlocker() {
    std::vector<Button*> all;
    if (platform::Scene* scene = platform::Director::getInstance().getRunningScene()) collect(scene, all);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (coversWindow(*it)) return *it;
    }
    return nullptr;
}

bool pressEscapeButton() {
    const std::vector<Button*> buttons = focusableButtons();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if ((*it)->getName() == kEscapeButton) {
            press(*it);
            return true;
        }
    }
    return false;
}

void press(Button* button) {
    if (!button) return;
    const Rect box = worldBox(button);
    platform::Director::getInstance().getEventDispatcher().tap(platform::Vec2(box.getMidX(), box.getMidY()),
                                                               9000);
}

KeyFocus& KeyFocus::getInstance() {
    static KeyFocus instance;
    return instance;
}

void KeyFocus::install() {
    platform::EventDispatcher& dispatcher = platform::Director::getInstance().getEventDispatcher();
    if (m_listener) dispatcher.removeEventListener(m_listener);
    m_listener = platform::EventListenerKeyboard::create();
    m_listener->onKeyReleased = [this](int keyCode, platform::Event* event) { onKey(keyCode, event); };
    dispatcher.addEventListenerWithFixedPriority(m_listener, kListenerPriority);
    m_focused = nullptr;
    m_ring = nullptr;
}

Button* KeyFocus::focused() const {
    Button* button = m_focused.get();
    if (!button) return nullptr;
    const std::vector<Button*> buttons = focusableButtons();
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end() ? button : nullptr;
}

void KeyFocus::move(int step) {
    const std::vector<Button*> buttons = focusableButtons();
    if (buttons.empty()) {
        clear();
        return;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), focused());
    long index = at == buttons.end() ? (step > 0 ? -1 : 0) : at - buttons.begin();
    const long count = static_cast<long>(buttons.size());
    index = ((index + step) % count + count) % count;
    m_focused = buttons[static_cast<std::size_t>(index)];
    showRing();
}

bool KeyFocus::pressFocused() {
    Button* button = focused();
    if (!button) {
        const std::vector<Button*> buttons = focusableButtons();
        if (!buttons.empty() && isDefault(buttons.front())) button = buttons.front();
    }
    if (!button) return false;
    press(button);
    // The press may have closed the dialog or the screen: the ring follows at the next move.
    if (!focused()) clear();
    return true;
}

void KeyFocus::clear() {
    m_focused = nullptr;
    if (m_ring) m_ring->removeFromParent();
    m_ring = nullptr;
}

void KeyFocus::showRing() {
    Button* button = m_focused.get();
    platform::Scene* scene = platform::Director::getInstance().getRunningScene();
    if (m_ring) m_ring->removeFromParent();
    m_ring = nullptr;
    if (!button || !scene) return;
    const Rect box = worldBox(button);
    Node* ring = Node::create();
    const float x0 = box.getMinX() - kRingMargin, y0 = box.getMinY() - kRingMargin;
    const float w = box.size.width + 2 * kRingMargin, h = box.size.height + 2 * kRingMargin;
    const platform::Color4B colour(255, 236, 96, 255);
    const Rect sides[] = {Rect(x0 - kRingWidth, y0 - kRingWidth, w + 2 * kRingWidth, kRingWidth),
                          Rect(x0 - kRingWidth, y0 + h, w + 2 * kRingWidth, kRingWidth),
                          Rect(x0 - kRingWidth, y0, kRingWidth, h), Rect(x0 + w, y0, kRingWidth, h)};
    for (const Rect& side : sides) {
        platform::LayerColor* bar = platform::LayerColor::create(colour, side.size.width, side.size.height);
        bar->setPosition(side.origin);
        ring->addChild(bar);
    }
    scene->addChild(ring, kRingZ);
    m_ring = ring;
}

void KeyFocus::onKey(int keyCode, platform::Event* event) {
    switch (keyCode) {
        case platform::kKeyTab:
        case platform::kKeyRight:
        case platform::kKeyDown:
            move(1);
            break;
        case platform::kKeyBackTab:
        case platform::kKeyLeft:
        case platform::kKeyUp:
            move(-1);
            break;
        case platform::kKeyEnter:
        case platform::kKeySpace:
            if (!pressFocused()) return;
            break;
        case platform::kKeyBack:
            clear();
            return;
        default:
            return;
    }
    event->stopPropagation();
}

}  // namespace keys
