#include "hosts/common/VideoCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/scene/Label.h"

namespace desktop {

using platform::Color4B;
using platform::Vec2;

namespace {

constexpr float kCardWidth = 520;
constexpr float kCardHeight = 320;
constexpr float kBarHeight = 14;

platform::Label* addLine(platform::Node* parent, const char* text, float size, const Vec2& at,
                         const Color4B& colour) {
    platform::Label* label = platform::Label::createWithSystemFont(text, "Arial", size);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

VideoCard* VideoCard::create(float seconds) {
    auto* card = new VideoCard();
    if (!card->initWithSeconds(seconds)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool VideoCard::initWithSeconds(float seconds) {
    using namespace platform;
    if (!Layer::init()) return false;
    m_seconds = std::max(0.0f, seconds);
    const Size window = getContentSize();
    setLocalZOrder(kZ);

    if (LayerColor* dim = LayerColor::create(Color4B(10, 12, 30, 240), window.width, window.height))
        addChild(dim);
    const Vec2 corner((window.width - kCardWidth) / 2, (window.height - kCardHeight) / 2);
    if (LayerColor* card = LayerColor::create(Color4B(40, 46, 90, 255), kCardWidth, kCardHeight)) {
        card->setPosition(corner);
        addChild(card);
    }
    const float middle = window.width / 2, top = corner.y + kCardHeight;
    addLine(this, "Advertisement", 30, Vec2(middle, top - 40), Color4B(200, 205, 240, 255));
    addLine(this, "Your reward comes when the video ends", 22, Vec2(middle, top - 80),
            Color4B(170, 176, 220, 255));
    m_pCountdown = addLine(this, "", 96, Vec2(middle, corner.y + 150), Color4B(255, 255, 255, 255));
    addLine(this, "seconds left", 22, Vec2(middle, corner.y + 80), Color4B(170, 176, 220, 255));

    m_barWidth = kCardWidth - 60;
    const Vec2 bar(corner.x + 30, corner.y + 34);
    if (LayerColor* track = LayerColor::create(Color4B(20, 24, 50, 255), m_barWidth, kBarHeight)) {
        track->setPosition(bar);
        addChild(track);
    }
    m_pBar = LayerColor::create(Color4B(255, 200, 60, 255), 0, kBarHeight);
    if (m_pBar) {
        m_pBar->setPosition(bar);
        addChild(m_pBar);
    }

    // Nothing under the card hears the player while the video plays: every touch is taken
    // here first (the card is drawn last, so it is asked first), and every key stops here.
    EventDispatcher& input = Director::getInstance().getEventDispatcher();
    EventListenerTouchOneByOne* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    input.addEventListenerWithSceneGraphPriority(touches, this);
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](int, Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [](int, Event* event) { event->stopPropagation(); };
    input.addEventListenerWithSceneGraphPriority(keys, this);

    update(0);
    scheduleUpdate();
    return true;
}

void VideoCard::update(float dt) {
    m_elapsed += dt;
    char text[16];
    std::snprintf(text, sizeof text, "%d", secondsLeft());
    if (m_pCountdown) m_pCountdown->setString(text);
    const float played = m_seconds > 0 ? std::min(1.0f, m_elapsed / m_seconds) : 1.0f;
    if (m_pBar) m_pBar->setContentSize(platform::Size(m_barWidth * played, kBarHeight));
}

int VideoCard::secondsLeft() const {
    return std::max(1, static_cast<int>(std::ceil(m_seconds - m_elapsed - 1e-4f)));
}

const std::string& VideoCard::countdownText() const {
    static const std::string none;
    return m_pCountdown ? m_pCountdown->getString() : none;
}

}  // namespace desktop
