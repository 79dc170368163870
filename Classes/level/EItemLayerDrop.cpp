#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::drop() {}
void EItemLayer::dropFinish(platform::Node*) {}
void EItemLayer::endDrop(platform::Ref*) {}
void EItemLayer::createProp(platform::Ref*) {}
