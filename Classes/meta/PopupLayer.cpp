#include "meta/PopupLayer.h"

#include "base/ECreate.h"

// Not built yet: the bodies below only let the level screen link while it is written.

PopupLayer* PopupLayer::create(bool confirmation) { return eCreate<PopupLayer>("PopupLayer", "create", [confirmation](PopupLayer* o) { return o->init(confirmation); }); }
PopupLayer::~PopupLayer() = default;
bool PopupLayer::init(bool) { return UILayer::init(); }
void PopupLayer::setCallbackFunc(platform::Ref* target, const Callback& callback) { m_pCallbackTarget = target; m_pfnCallback = callback; }
void PopupLayer::AddPoint() {}
void PopupLayer::AddTili() {}
void PopupLayer::AddStep() {}
void PopupLayer::closeClick(platform::Ref*, TouchType) {}
void PopupLayer::returnClick(platform::Ref*, TouchType) {}
void PopupLayer::FreeAddStepClick(platform::Ref*, TouchType) {}
void PopupLayer::Closelayer(platform::Ref*) {}
void PopupLayer::remove() {}
void PopupLayer::update(float) {}
void PopupLayer::starShack(platform::Node*) {}
void PopupLayer::backgroundFinish() {}
platform::Sprite* PopupLayer::getCountdownDigit(int) const { return nullptr; }
