#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

bool EItemLayer::init() { return UILayer::init(); }
void EItemLayer::openingAnimation() {}
void EItemLayer::openingAnimationStep() {}
void EItemLayer::openingAnimationFinish() {}
void EItemLayer::removeLoading() {}
