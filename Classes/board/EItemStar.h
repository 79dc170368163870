#pragma once
// An ordinary piece: a colour, a blocker, a part of a fruit, a food piece or an invisible
// hole. Its picture follows its kind and group-size mark at a timed refresh every 0.2 s (one
// timer for every piece in the running scene), so the rules may change the kind or mark silently. While in
// the scene it observes notice::kStarReset, notice::kTipsBegin and notice::kTipsEnd.
#include "board/EItemBase.h"

class EItemStarLogic;

class EItemStar final : public EItemBase {
public:
    // Two-phase creation with init(kind); the creator sets z-order and logic positions.
    static EItemStar* create(int kind);

    EItemStar();
    ~EItemStar() override;
    using EItemBase::init;
    bool init(int kind);

    void onEnter() override;
    void onExit() override;
    // The timed refresh (every 0.2 s): mark picture and the fruit's flowers.
    void update(float dt) override;

    int getKind() const override;
    EItemStar* asStar() override { return this; }

    virtual EItemStarLogic* getEItemStarLogic() const { return m_pStarLogic.get(); }
    // Takes a reference to `logic` and gives up the previous one.
    virtual void setEItemStarLogic(EItemStarLogic* logic);
    // The "tishi" shimmer, built on first use (food builds it at once).
    virtual platform::Armature* getTipsAnim() const;
    virtual void setTipsAnim(platform::Armature* anim) {
        m_pTipsAnim = anim;
        if (anim) m_bPictureStirred = true;
    }
    // The group-size mark shown in the picture name "item_star_<kind>_<mark>.png".
    virtual int getcoverType() const { return m_iCoverType; }
    virtual void setcoverType(int coverType) { m_iCoverType = coverType; }
    // Hits left on a fruit part (3 when built, −1 for other pieces).
    virtual int getDelNum() const { return m_iDelNum; }
    virtual void setDelNum(int delNum) { m_iDelNum = delNum; }

    // Landing squash after a fall.
    void dropFlash();

    // --- notification handlers and animation callbacks
    // When `object` is this piece: show "item_star_<kind>.png".
    void reset(platform::Ref* object);
    // When `object` is this piece: the "tishi" shimmer and the wobble loop.
    void beginTips(platform::Ref* object);
    // Whatever the object: every piece but food stops its shimmer and wobble.
    void endTips(platform::Ref* object);
    // (Re)starts the wobble loop of the picture.
    void butFinish();

    // One of the three flowers of a top-left fruit part (index 0–2), null on other pieces.
    platform::Sprite* getFlower(int index) const;

private:
    void refreshPicture();

    platform::Sprite* m_pFlowers[3] = {nullptr, nullptr, nullptr};
    platform::RefPtr<EItemStarLogic> m_pStarLogic;
    platform::Armature* m_pTipsAnim = nullptr;
    int m_iCoverType = 0;
    int m_iDelNum = -1;
    // Place in the list of pieces the shared refresh reaches, −1 while not running.
    int m_iRefreshSlot = -1;
};
