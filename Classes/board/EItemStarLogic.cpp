/*
 * Holds an ordinary piece's kind, with resets that store a new kind and then announce it, and
 * optional scheduler updates that do nothing.
 */
#include "board/EItemStarLogic.h"

#include "base/ECreate.h"
#include "base/Notices.h"
#include "board/ERand.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"

EItemStarLogic* EItemStarLogic::create() {
    return eCreate<EItemStarLogic>("EItemStarLogic", "create", [](EItemStarLogic*) { return true; });
}

// The scheduler holds a callback into this object: it must go before the object does.
EItemStarLogic::~EItemStarLogic() { unSchedulerUpdate(); }

// The bound 7 is exclusive: from kind 3 the draw gives 1, 2, 4, 5 or 6; from kind 8 all six stay
// possible.
void EItemStarLogic::reset() { reset(ERand::getRandExcept(1, 7, m_eType)); }

void EItemStarLogic::reset(int kind) {
    // Stored before the notice, so an observer asking for the kind finds the new one.
    m_eType = kind;
    platform::NotificationCenter::getInstance().postNotification(notice::kStarReset);
}

void EItemStarLogic::schedulerUpdate() {
    platform::Director::getInstance().getScheduler().scheduleUpdate(this, 0, false,
                                                                    [this](float dt) { update(dt); });
    m_bScheduled = true;
}

void EItemStarLogic::unSchedulerUpdate() {
    if (!m_bScheduled) return;
    platform::Director::getInstance().getScheduler().unscheduleUpdate(this);
    m_bScheduled = false;
}

void EItemStarLogic::update(float) {}
