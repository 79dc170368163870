#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::NewPlayerGuide() {}
void EItemLayer::nullClick(platform::Ref*, TouchType) {}
void EItemLayer::touchmove(platform::Node*) {}
void EItemLayer::biaoJimove(platform::Node*) {}
void EItemLayer::txtmove(platform::Node*) {}
