#include "meta/UISuccess.h"

// Not built yet: the bodies below only let the screens link while it is written.

UISuccess::~UISuccess() = default;
bool UISuccess::init() { return UILayer::init(); }
