#pragma once
// The rule-relevant state every board item carries: whether it is locked out of group search,
// which class it is, its cell and where its sprite belongs on the screen. Owned by its item.
#include "board/EItemTypes.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class EItemBaseLogic final : public platform::Ref {
public:
    static EItemBaseLogic* create();  // autoreleased

    EItemBaseLogic() = default;
    ~EItemBaseLogic() override;

    // Set by the level screen while the item moves; a locked item is not part of any group.
    virtual bool getLocked() const { return m_bLocked; }
    virtual void setLocked(bool locked) { m_bLocked = locked; }
    virtual ItemType getType() const { return m_eType; }
    virtual void setType(ItemType type) { m_eType = type; }
    // (column, row) of the grid cell, whole values.
    virtual platform::Vec2 getTilePosition() const { return m_ptTilePosition; }
    virtual void setTilePosition(const platform::Vec2& tile) { m_ptTilePosition = tile; }
    // Screen position the sprite belongs at (or is heading to).
    virtual platform::Vec2 getTargetPosition() const { return m_ptTargetPosition; }
    virtual void setTargetPosition(const platform::Vec2& target) { m_ptTargetPosition = target; }
    // Set on pieces the refill created.
    virtual bool getNewItem() const { return m_bNewItem; }
    virtual void setNewItem(bool newItem) { m_bNewItem = newItem; }

    // Registers / removes update() as a per-frame update with the platform scheduler.
    void schedulerUpdate();
    void unSchedulerUpdate();
    virtual void update(float dt);

private:
    bool m_bLocked = false;
    ItemType m_eType = ItemType_None;
    platform::Vec2 m_ptTilePosition;
    platform::Vec2 m_ptTargetPosition;
    bool m_bNewItem = false;
    bool m_bScheduled = false;
};
