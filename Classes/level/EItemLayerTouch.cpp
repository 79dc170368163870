#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::touch(platform::Ref*) {}
void EItemLayer::dropLogic(EItemList&, const platform::Vec2&) {}
void EItemLayer::aniDelayStart(platform::Node*) {}
void EItemLayer::aniEndCallBack(platform::Armature*, platform::MovementEventType, const std::string&) {}
void EItemLayer::showScoreFinish(platform::Node*) {}
float EItemLayer::getAngle(const platform::Vec2&, const platform::Vec2&) { return 0; }
