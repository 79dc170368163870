#pragma once
// A special piece. It appears with the creation burst "hecheng1_1"; when the burst reports,
// the prop shows its picture "item_prop_<kind>.png", gets a pulsing glow and a gentle
// breathing loop. A prop of kind 0 becomes kind 1 at that moment.
#include "board/EItemBase.h"

class EItemPropLogic;

class EItemProp final : public EItemBase {
public:
    static EItemProp* create(int kind);

    EItemProp();
    ~EItemProp() override;
    using EItemBase::init;
    bool init(int kind);

    int getKind() const override;
    EItemProp* asProp() override { return this; }

    virtual EItemPropLogic* getEItemPropLogic() const { return m_pPropLogic.get(); }
    // Takes a reference to `logic` and gives up the previous one.
    virtual void setEItemPropLogic(EItemPropLogic* logic);

    // The glow loop (fade 200 / 255 / 200 / 0, again) and the body loop (scale 1.05 / 1, again).
    void finish();
    void NodeFinish();
    // Movement events of the creation burst.
    void aniEndCallBack(platform::Armature* armature, platform::MovementEventType type,
                        const std::string& movementId);

    platform::Sprite* getGlow() const { return m_pGlow; }
    platform::Armature* getCreateAnim() const { return m_pCreateAnim; }

protected:
    void hideGlow() override;

private:
    platform::Sprite* m_pGlow = nullptr;
    platform::RefPtr<EItemPropLogic> m_pPropLogic;
    platform::Armature* m_pCreateAnim = nullptr;
};
