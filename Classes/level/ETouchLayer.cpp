/*
 * Turns each touch that begins into a notice. init() registers one listener for the four touch
 * phases and forwards each phase to the member of the same name; only onTouchesBegan() acts on it,
 * posting notice::kTouch once per touch. The layer keeps no state of its own, so whatever reacts
 * to a touch has to observe that notice.
 */
#include "level/ETouchLayer.h"

#include "base/Notices.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"

ETouchLayer::~ETouchLayer() = default;

bool ETouchLayer::init() {
    // The layer takes its touches through its own listener; it needs no size to catch them.
    platform::EventListenerTouchAllAtOnce* listener = platform::EventListenerTouchAllAtOnce::create();
    // The four callbacks hold a bare this, so they may run only while the layer exists.
    listener->onTouchesBegan = [this](const std::vector<platform::Touch*>& touches, platform::Event* event) {
        onTouchesBegan(touches, event);
    };
    listener->onTouchesMoved = [this](const std::vector<platform::Touch*>& touches, platform::Event* event) {
        onTouchesMoved(touches, event);
    };
    listener->onTouchesEnded = [this](const std::vector<platform::Touch*>& touches, platform::Event* event) {
        onTouchesEnded(touches, event);
    };
    listener->onTouchesCancelled = [this](const std::vector<platform::Touch*>& touches,
                                          platform::Event* event) { onTouchesCancelled(touches, event); };
    platform::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void ETouchLayer::onEnter() { UILayer::onEnter(); }

void ETouchLayer::onExit() { UILayer::onExit(); }

void ETouchLayer::onTouchesBegan(const std::vector<platform::Touch*>& touches, platform::Event*) {
    // One event can carry several touches: two fingers landing together post two notices, each
    // with its own touch.
    for (platform::Touch* touch : touches) {
        platform::NotificationCenter::getInstance().postNotification(notice::kTouch, touch);
    }
}

void ETouchLayer::onTouchesMoved(const std::vector<platform::Touch*>&, platform::Event*) {}

void ETouchLayer::onTouchesEnded(const std::vector<platform::Touch*>&, platform::Event*) {}

void ETouchLayer::onTouchesCancelled(const std::vector<platform::Touch*>&, platform::Event*) {}
