#include "level/EItemLayer.h"

// Not built yet: the bodies below only let the level screen link while it is written.

void EItemLayer::onEnter() { UILayer::onEnter(); }
void EItemLayer::onExit() { UILayer::onExit(); }
void EItemLayer::update(float) {}
void EItemLayer::gameRestart() {}
void EItemLayer::gameRefresh(platform::Ref*) {}
void EItemLayer::dealySort() {}
void EItemLayer::bgClick(platform::Ref*, TouchType) {}
void EItemLayer::closeClick(platform::Ref*, TouchType) {}
void EItemLayer::backClick(platform::Ref*, TouchType) {}
void EItemLayer::returnChoice(platform::Node*) {}
void EItemLayer::soundClick(platform::Ref*, TouchType) {}
void EItemLayer::musicClick(platform::Ref*, TouchType) {}
void EItemLayer::addNeedChild(platform::Ref*) {}
void EItemLayer::changIceMark(platform::Ref*) {}
void EItemLayer::tickIce(float) {}
void EItemLayer::tickItemWiggle() {}
