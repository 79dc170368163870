/*
 * Forwards set-up, entry and exit unchanged to the platform's layer.
 */
#include "base/UILayer.h"

UILayer::~UILayer() = default;

void UILayer::onEnter() { platform::Layer::onEnter(); }

void UILayer::onExit() { platform::Layer::onExit(); }

bool UILayer::init() { return platform::Layer::init(); }
