#pragma once
// The kind of an ordinary piece (a StarType, stored as an int: see EItemTypes.h).
#include "board/EItemTypes.h"
#include "platform/base/Ref.h"

class EItemStarLogic final : public platform::Ref {
public:
    static EItemStarLogic* create();  // autoreleased

    EItemStarLogic() = default;
    ~EItemStarLogic() override;

    // Plain setType changes the kind silently; the piece's picture follows at its next timed
    // refresh.
    virtual int getType() const { return m_eType; }
    virtual void setType(int type) { m_eType = type; }

    // A random colour 1–6 other than the current kind, then notice::kStarReset.
    void reset();
    // The given kind, then notice::kStarReset.
    void reset(int kind);

    void schedulerUpdate();
    void unSchedulerUpdate();
    virtual void update(float dt);

private:
    int32_t m_eType = Star_Hole;
    bool m_bScheduled = false;
};
