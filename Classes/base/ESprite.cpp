/*
 * Gives the base sprite its defaults: the platform's set-up, callbacks that ignore their events,
 * and an empty collision rectangle.
 */
#include "base/ESprite.h"

ESprite::~ESprite() = default;

bool ESprite::init() { return platform::Sprite::init(); }

void ESprite::keyFrameCallBack(platform::Node*, const std::string&, int, int) {}

void ESprite::animCallBack(platform::Armature*, platform::MovementEventType, const std::string&) {}

platform::Rect ESprite::getCollideRect() { return platform::Rect(0, 0, 0, 0); }
