#include "level/EItemLayer.h"

#include <new>

#include "base/ECreate.h"
#include "board/EItemBase.h"
#include "platform/base/Clock.h"

EItemLayer* EItemLayer::create() {
    return eCreate<EItemLayer>("EItemLayer", "create", [](EItemLayer* layer) { return layer->init(); });
}

// The rules are only constructed here: init builds them from the level (EItemLogic::init, before
// anything is drawn), so their random pieces are dealt before the tiles and frame pieces read
// the resolved cells.
EItemLayer::EItemLayer() {
    if (EItemLogic* rules = new (std::nothrow) EItemLogic()) {
        m_pItemLogic = rules;
        rules->release();
    }
    m_iLastTouchTime = platform::Clock::seconds();
}

EItemLayer::~EItemLayer() = default;
