/*
 * Ties an item's logic state to the platform's frame scheduler: m_bScheduled remembers whether a
 * callback is registered, so stopping or destroying an item that never asked for updates does not
 * touch the scheduler.
 */
#include "board/EItemBaseLogic.h"

#include "base/ECreate.h"
#include "platform/app/Director.h"
#include "platform/app/Scheduler.h"

EItemBaseLogic* EItemBaseLogic::create() {
    return eCreate<EItemBaseLogic>("EItemBaseLogic", "create", [](EItemBaseLogic*) { return true; });
}

// The scheduler holds a callback into this object: it must go before the object does.
EItemBaseLogic::~EItemBaseLogic() { unSchedulerUpdate(); }

void EItemBaseLogic::schedulerUpdate() {
    platform::Director::getInstance().getScheduler().scheduleUpdate(this, 0, false,
                                                                    [this](float dt) { update(dt); });
    m_bScheduled = true;
}

void EItemBaseLogic::unSchedulerUpdate() {
    if (!m_bScheduled) return;
    platform::Director::getInstance().getScheduler().unscheduleUpdate(this);
    m_bScheduled = false;
}

// The frame callback ends here and changes no state.
void EItemBaseLogic::update(float) {}
