// The item bar below the board and the colour-change item. Items 0–3 are spent by the rules on
// the next board tap (the touch filter hands them m_iSelectItem); item 4 reshuffles at once.
#include <algorithm>
#include <string>

#include "base/ScreenKit.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "board/EItemStarLogic.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/base/Assert.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

using platform::Button;
using platform::CallFunc;
using platform::FadeTo;
using platform::MoveBy;
using platform::MoveTo;
using platform::RotateTo;
using platform::ScaleTo;
using platform::Sequence;
using platform::Sprite;
using platform::TextureResType;
using platform::Vec2;

namespace {

constexpr float kNoneLeftRise = 110;
constexpr float kNoneLeftMinX = 210;
constexpr float kNoneLeftMaxX = 430;
constexpr float kNoneLeftPad = 12;
constexpr int kNoneLeftZ = 6000;
constexpr float kNoneLeftSeconds = 1.5f;

constexpr int kColourCount = 6;
// The count badge of a slot (set-up gives it this tag).
constexpr int kBadgeTag = 10;
constexpr int kColourItem = 3;
constexpr int kReshuffleItem = 4;
constexpr float kSelectedScale = 1.2f;
// Above the pieces, below the colour-change flyer and the guide.
constexpr int kColourPanelZ = 10001;
constexpr int kColourItemZ = 10011;
constexpr int kFlyerZ = 10100;
constexpr int kSparkleZ = 11000;
constexpr int kVeilButtonZ = 100;
// Over the colour-change item's slot (item 3) of the item bar.
const Vec2 kColourItemPosition(477, 90);

bool isColour(int kind) { return kind >= Star_Colour1 && kind <= Star_Colour6; }

// An ordinary piece of colour 1–6, or null.
EItemStar* colourPiece(platform::Ref* object) {
    // The cast gives null for a null object as well as for another class, so callers can pass
    // either without testing first.
    auto* piece = dynamic_cast<EItemStar*>(object);
    if (!piece || !piece->getEItemBaseLogic() || !piece->getEItemStarLogic()) return nullptr;
    if (piece->getEItemBaseLogic()->getType() != ItemType_Star || !isColour(piece->getKind())) return nullptr;
    return piece;
}

}  // namespace

void EItemLayer::addChangColor() {
    m_pColorPanel = Sprite::createWithSpriteFrameName("chang_color_bg.png");
    m_pColorPanel->setPosition(320, level_layout::barFoot() + 145);
    m_pColorPanel->setVisible(false);
    addChild(m_pColorPanel, kColourPanelZ);

    for (int colour = 1; colour <= kColourCount; ++colour) {
        std::string picture = screen::frameName("chang_color_%d.png", colour);
        Button* button = Button::create(picture, picture, picture, TextureResType::PLIST);
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(83.0f * colour - 27.0f, 35);
        button->setTag(colour);
        button->setTouchEnabled(false);
        button->addTouchEventListener(
            [this](platform::Ref* sender, TouchType type) { changeColorClick(sender, type); });
        m_pColorPanel->addChild(button);
        m_pColorButton[colour - 1] = button;
    }

    m_pColorItem = Sprite::createWithSpriteFrameName("chang_color_item.png");
    m_pColorItem->setPosition(kColourItemPosition + Vec2(0, level_layout::barFoot()));
    m_pColorItem->setVisible(false);
    addChild(m_pColorItem, kColourItemZ);
}

void EItemLayer::tickItemCounts() {
    const EManual* profile = EManual::getInstance();
    for (int i = 0; i < kItemCount; ++i) {
        if (!m_pItemSlot[i] || !m_pItemCount[i]) continue;
        int count = profile->m_iItem[i];
        // Every tick, but formatted only when the count changed.
        if (count == m_iShownItemCount[i]) continue;
        // The cached number also guards the badge picture, so code that changes either of them
        // elsewhere must reset this cache to get a redraw.
        m_iShownItemCount[i] = count;
        m_pItemCount[i]->setString(std::to_string(count));
        m_pItemCount[i]->setVisible(count >= 1);
        auto* badge = dynamic_cast<Sprite*>(m_pItemSlot[i]->getChildByTag(kBadgeTag));
        const char* picture = count < 1 ? "start_add.png" : "ui_item_num.png";
        if (badge && badge->getPictureName() != picture) badge->setSpriteFrame(picture);
    }
}

void EItemLayer::itemClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || m_pItemLogic->getPause()) return;

    m_iChangeColor = -1;
    ESound::playClick();
    for (Button* button : m_pItemButton) {
        if (button) button->setScale(1.0f);
    }

    auto* pressed = dynamic_cast<Button*>(sender);
    int item = pressed ? pressed->getTag() : -1;
    if (item < 0 || item >= kItemCount) {
        PLATFORM_REPORT("EItemLayer::itemClick sender is not an item button");
        return;
    }
    if (EManual::getInstance()->m_iItem[item] < 1) {
        showNoneLeft(item);
        return;
    }

    if (item == kReshuffleItem) {
        m_iSelectItem = item;
        gameRestart();
        return;
    }
    if (item == m_iSelectItem) {
        // The veil stays until the player taps it away (bgClick).
        m_iSelectItem = -1;
        m_pColorItem->setVisible(false);
        return;
    }

    m_iSelectItem = item;
    pressed->setScale(kSelectedScale);
    if (m_iGuideStep == 0 && itemGuideShowing()) advanceItemGuide();

    if (item == kColourItem) {
        m_pColorPanel->setVisible(true);
        for (Button* button : m_pColorButton) button->setTouchEnabled(true);
        m_pColorItem->setVisible(true);
    }

    m_pDimLayer->setVisible(true);
    m_pBgButton->setTouchEnabled(true);
    m_pBgButton->setLocalZOrder(kVeilButtonZ);
}

// An empty item says why nothing happens and where more are found, for a moment above its slot.
void EItemLayer::showNoneLeft(int item) {
    if (m_pNoneLeftNote) m_pNoneLeftNote->removeFromParent();
    m_pNoneLeftNote = nullptr;
    platform::Node* slot = m_pItemSlot[item];
    if (!slot || !slot->getParent()) return;
    platform::Label* note = platform::Label::createWithSystemFont("None left: more in the shop", "Arial", 26);
    note->setHorizontalAlignment(platform::TextHAlignment::Center);
    note->setTextColor(platform::Color4B(255, 244, 200, 255));
    const Vec2 above = convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition())) +
                       Vec2(0, kNoneLeftRise);
    note->setPosition(std::min(kNoneLeftMaxX, std::max(kNoneLeftMinX, above.x)), above.y);
    // On a dark band, so the words read over the light shelf and the board alike.
    const platform::Size words = note->getContentSize();
    platform::LayerColor* band = platform::LayerColor::create(
        platform::Color4B(20, 16, 60, 200), words.width + 2 * kNoneLeftPad, words.height + kNoneLeftPad);
    band->setPosition(-kNoneLeftPad, -kNoneLeftPad / 2);
    note->addChild(band, -1);
    addChild(note, kNoneLeftZ);
    m_pNoneLeftNote = note;
    note->runAction(Sequence::create(platform::DelayTime::create(kNoneLeftSeconds), FadeTo::create(0.3f, 0),
                                     CallFunc::create([this] {
                                         if (m_pNoneLeftNote) m_pNoneLeftNote->removeFromParent();
                                         m_pNoneLeftNote = nullptr;
                                     })));
}

void EItemLayer::changeColorClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    auto* pressed = dynamic_cast<platform::Node*>(sender);
    // A sender that is not a node leaves the earlier choice in place, yet the panel still closes.
    if (pressed) m_iChangeColor = pressed->getTag();
    for (Button* button : m_pColorButton) button->setTouchEnabled(false);
    m_pColorPanel->setVisible(false);
}

void EItemLayer::useChangItem(platform::Ref* object) {
    auto* piece = dynamic_cast<EItemBase*>(object);
    if (!piece) {
        // The rules paused themselves for this animation; without a piece nothing would resume them.
        PLATFORM_REPORT("EItemLayer::useChangItem object is not a board piece");
        m_pItemLogic->setPause(false);
        return;
    }
    piece->setLocalZOrder(piece->getLocalZOrder() + 1);

    Sprite* flyer = Sprite::createWithSpriteFrameName("chang_color_item.png");
    flyer->setPosition(kColourItemPosition + Vec2(0, level_layout::barFoot()));
    addChild(flyer, kFlyerZ);
    platform::RefPtr<EItemBase> target = piece;
    flyer->runAction(
        Sequence::create(MoveTo::create(0.7f, piece->getPosition() + Vec2(70, 55)),
                         CallFunc::create([this, flyer, target] { paintChangItem(flyer, target.get()); })));
    flyer->runAction(RotateTo::create(1.0f, -90));
    flyer->runAction(ScaleTo::create(1.0f, 0.8f));
}

void EItemLayer::paintChangItem(Sprite* flyer, EItemBase* piece) {
    ESound::play("water.mp3");
    Sprite* paint = Sprite::createWithSpriteFrameName("useItem_2.png");
    const platform::Size& size = flyer->getContentSize();
    paint->setPosition(size.width / 2, size.height / 2);
    flyer->addChild(paint);
    platform::RefPtr<EItemBase> target = piece;
    paint->runAction(Sequence::create(
        MoveBy::create(0.2f, Vec2(-30, 30)), MoveBy::create(0.3f, Vec2(-30, 35)),
        CallFunc::create([this, flyer, target] { recolourChangItem(flyer, target.get()); })));
    paint->runAction(ScaleTo::create(0.7f, 0.5f));
}

void EItemLayer::recolourChangItem(Sprite* flyer, EItemBase* piece) {
    flyer->removeFromParent();
    EItemStar* star = colourPiece(piece);
    // A colour outside 1–6 would turn the piece into a blocker or a hole.
    if (star && isColour(m_iChangeColor)) {
        star->getEItemStarLogic()->setType(m_iChangeColor);
        star->setcoverType(0);
    }

    Sprite* sparkle = Sprite::createWithSpriteFrameName("useItem_3.png");
    sparkle->setScale(1.0f);
    // The sparkle runs even when the recolouring was skipped, because its end is what resumes the
    // rules.
    piece->addChild(sparkle, kSparkleZ);
    sparkle->runAction(Sequence::create(RotateTo::create(1.0f, 1500), CallFunc::create([this, sparkle] {
                                            // Resuming comes first: removing the sparkle ends the
                                            // action that owns this lambda, so no capture is read
                                            // after that.
                                            m_pItemLogic->setPause(false);
                                            sparkle->removeFromParent();
                                        })));
    sparkle->runAction(ScaleTo::create(1.0f, 2.0f));
    sparkle->runAction(FadeTo::create(1.0f, 120));
}
