#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::Success(platform::Ref*) {}
void EItemLayer::endDel() {}
void EItemLayer::useEndStep(platform::Ref*) {}
void EItemLayer::spriFinish() {}
void EItemLayer::playRunEffct() {}
void EItemLayer::end(platform::Ref*) {}
void EItemLayer::addEndUI() {}
void EItemLayer::addFailUI() {}
void EItemLayer::Fail(platform::Ref*) {}
void EItemLayer::AddStep(platform::Ref*) {}
