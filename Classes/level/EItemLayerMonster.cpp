#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::createHitMonster(platform::Node*) {}
void EItemLayer::hitMonsterFinish(platform::Node*) {}
void EItemLayer::showTargetFinish(platform::Node*) {}
void EItemLayer::killMonster(float, bool) {}
void EItemLayer::changeMonster(platform::Ref*) {}
void EItemLayer::showMonster(platform::Node*) {}
void EItemLayer::movementCallBack(platform::Armature*, platform::MovementEventType, const std::string&) {}
void EItemLayer::changeTumBi(platform::Ref*) {}
void EItemLayer::tumbiChange(platform::Node*) {}
void EItemLayer::NullReturn(platform::Node*) {}
void EItemLayer::tickMonster(float) {}
void EItemLayer::tickMascot() {}
