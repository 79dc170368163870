#include "level/EBgLayer.h"

#include "platform/app/Director.h"
#include "platform/scene/Sprite.h"

EBgLayer::~EBgLayer() = default;

bool EBgLayer::init() {
    bool ready = UILayer::init();
    // A plain image file, not an atlas frame.
    platform::Sprite* picture = platform::Sprite::create(kPicture);
    platform::Size win = platform::Director::getInstance().getWinSize();
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture);
    return ready;
}

void EBgLayer::onEnter() { UILayer::onEnter(); }

void EBgLayer::onExit() { UILayer::onExit(); }
