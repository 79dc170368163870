#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::refreshLevelPoint(platform::Ref*) {}
void EItemLayer::refreshStep(platform::Ref*) {}
void EItemLayer::showScore(platform::Ref*) {}
void EItemLayer::tickScoreBar() {}
