/*
 * Holds a prop's kind in a reference-counted object that can register itself for the scheduler's
 * updates, though the update it receives does nothing.
 */
#include "board/EItemPropLogic.h"

#include "base/ECreate.h"
#include "platform/app/Director.h"
#include "platform/app/Scheduler.h"

EItemPropLogic* EItemPropLogic::create() {
    return eCreate<EItemPropLogic>("EItemPropLogic", "create", [](EItemPropLogic*) { return true; });
}

// The scheduler holds a callback into this object: it must go before the object does.
EItemPropLogic::~EItemPropLogic() { unSchedulerUpdate(); }

void EItemPropLogic::schedulerUpdate() {
    platform::Director::getInstance().getScheduler().scheduleUpdate(this, 0, false,
                                                                    [this](float dt) { update(dt); });
    m_bScheduled = true;
}

void EItemPropLogic::unSchedulerUpdate() {
    // The destructor calls this unconditionally, so an object that was never scheduled leaves here
    // without touching the director.
    if (!m_bScheduled) return;
    platform::Director::getInstance().getScheduler().unscheduleUpdate(this);
    m_bScheduled = false;
}

void EItemPropLogic::update(float) {}
