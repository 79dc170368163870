#pragma once
// The kind of a special piece (a PropType, stored as an int: see EItemTypes.h).
#include "board/EItemTypes.h"
#include "platform/base/Ref.h"

class EItemPropLogic final : public platform::Ref {
public:
    static EItemPropLogic* create();  // autoreleased

    EItemPropLogic() = default;
    ~EItemPropLogic() override;

    virtual int getType() const { return m_eType; }
    virtual void setType(int type) { m_eType = type; }

    void schedulerUpdate();
    void unSchedulerUpdate();
    virtual void update(float dt);

private:
    int32_t m_eType = Prop_None;
    bool m_bScheduled = false;
};
