#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::itemClick(platform::Ref*, TouchType) {}
void EItemLayer::changeColorClick(platform::Ref*, TouchType) {}
void EItemLayer::addChangColor() {}
void EItemLayer::useChangItem(platform::Ref*) {}
void EItemLayer::tickItemCounts() {}
