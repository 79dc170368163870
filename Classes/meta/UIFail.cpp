#include "meta/UIFail.h"

// Not built yet: the bodies below only let the screens link while it is written.

UIFail::~UIFail() = default;
bool UIFail::init() { return UILayer::init(); }
