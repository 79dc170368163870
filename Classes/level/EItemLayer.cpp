#include "level/EItemLayer.h"

#include "base/ECreate.h"
#include "board/EItemBase.h"

// Not built yet: the bodies below only let the level screen link while it is written.

EItemLayer* EItemLayer::create() { return eCreate<EItemLayer>("EItemLayer", "create", [](EItemLayer* o) { return o->init(); }); }
EItemLayer::EItemLayer() { m_pItemLogic = EItemLogic::create(); }
EItemLayer::~EItemLayer() = default;
