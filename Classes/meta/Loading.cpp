#include "meta/Loading.h"

#include "base/ECreate.h"

// Not built yet: the bodies below only let the level screen link while it is written.

UILoadingLayer::~UILoadingLayer() = default;
platform::Scene* UILoadingLayer::createScene() { return nullptr; }
bool UILoadingLayer::init() { return UILayer::init(); }
void UILoadingLayer::onEnter() { UILayer::onEnter(); }
void UILoadingLayer::onExit() { UILayer::onExit(); }
void UILoadingLayer::runResourceTick() {}
void UILoadingLayer::CloseLogo() {}
void UILoadingLayer::loadResourceTick(float) {}
LoadingSpri* LoadingSpri::create(bool show) { return eCreate<LoadingSpri>("LoadingSpri", "create", [show](LoadingSpri* o) { return o->init(show); }); }
LoadingSpri::~LoadingSpri() = default;
bool LoadingSpri::init(bool) { return UILayer::init(); }
void LoadingSpri::update(float) {}
void LoadingSpri::showStarEnd(platform::Node*) {}
