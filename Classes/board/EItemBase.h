#pragma once
// A board item: a sprite on the level screen carrying a logic object with its rule state.
// The rules change only the logic objects; the level screen places the item and runs the
// clearing animations defined here. The item owns its logic objects (one reference each).
//
// Layout inside an item: its own position is the cell centre; m_pPicture (kPictureZ) is the
// visible picture, m_pClearAnim (z 10001, built when first asked for) the burst shown when it
// is cleared.
#include <string>

#include "base/ESprite.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Sprite.h"

class EItemBaseLogic;
class EItemProp;
class EItemStar;

class EItemBase : public ESprite {
public:
    // Movement name every animation of the game plays.
    static constexpr const char* kMovement = "Animation1";
    // z-order of m_pPicture inside the item (the clear burst goes just above it).
    static constexpr int kPictureZ = 10000;

    EItemBase();
    ~EItemBase() override;

    void onEnter() override;
    void onExit() override;
    // Sprite set-up, an empty picture (kPictureZ) and the hidden clear burst "yuans3" (z 10001).
    bool init() override;

    virtual EItemBaseLogic* getEItemBaseLogic() const { return m_pLogic.get(); }
    // Takes a reference to `logic` and gives up the previous one.
    virtual void setEItemBaseLogic(EItemBaseLogic* logic);
    // Firing order at the end of a level.
    virtual int getTime() const { return m_iTime; }
    virtual void setTime(int time) { m_iTime = time; }

    // The kind number the rules compare: the StarType of a piece, the PropType of a prop
    // (what getType answers on the item's second logic object); 0 for a bare item.
    virtual int getKind() const { return 0; }
    // The item as its own class, null for the other: the rules' searches ask this for every
    // cell, where a dynamic_cast would cost more than the search.
    virtual EItemStar* asStar() { return nullptr; }
    virtual EItemProp* asProp() { return nullptr; }

    // --- clearing animations, started by the level screen
    // After `delay` seconds: the clear sound and the burst (ice and wood break with their own
    // animation); the item removes itself from its parent 0.1 s after the burst completes.
    void clean(float delay);
    // Hit by a colour clear: the picture spins away, then a spinning "tongse.png" glow lasts
    // about `time` seconds in all.
    void cleanByTong(float time);
    // Flies to a monster: the picture spins and vanishes and a "MonsterHit.png" travels from
    // the item's centre to `target` in `time` seconds. The hit is the item's child, so
    // `target` is in the item's own coordinates: an offset from the centre (the level screen
    // passes the vector from the colour clear to the piece).
    void cleanByTongItem(float time, const platform::Vec2& target);

    // --- animation callbacks
    void hide(platform::Node* node);    // hides `node`
    void remove(platform::Node* node);  // removes `node` from its parent, with cleanup
    void clear(platform::Node* node);   // removes the children of `node`
    void shackFinish(platform::Node* node);
    void shackEnd(platform::Node* node);
    void runAni();
    void movementCallBack(platform::Armature* armature, platform::MovementEventType type,
                          const std::string& movementId);

    platform::Sprite* getPicture() const { return m_pPicture; }
    // Built on first use: most pieces of a board are never cleared while it lives, and an
    // armature costs its creation and a per-frame update.
    platform::Armature* getClearAnim() const;
    platform::Sprite* getSameColourSprite() const { return m_pSameColourSprite; }
    float getSpinTime() const { return m_fSpinTime; }

protected:
    // Removes the item from its parent `seconds` from now (just after: its children first).
    void leaveAfter(float seconds);

    // A prop's glow goes out when it is cleared; items without one do nothing.
    virtual void hideGlow() {}

    platform::Armature* m_pClearAnim = nullptr;
    float m_fSpinTime = 0;
    platform::Sprite* m_pSameColourSprite = nullptr;
    platform::RefPtr<EItemBaseLogic> m_pLogic;
    int m_iTime = 0;
    platform::Sprite* m_pPicture = nullptr;
    // Set whenever an action is started on m_pPicture (it may be moving or scaled) and while
    // a piece has a shimmer: a hint's end has something to look at only then. A piece's end
    // of hint observer sleeps while it is false.
    bool m_bPictureStirred = false;
};
