#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::synTongLogic(int) {}
void EItemLayer::tongTouchMove(platform::Node*) {}
void EItemLayer::endTongMove(platform::Node*) {}
void EItemLayer::shackFinish(platform::Node*) {}
void EItemLayer::endTongClear() {}
