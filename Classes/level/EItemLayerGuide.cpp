// The new-player guide of the first levels: a veil with only the pieces to play raised above
// it, a speech bubble with a picture of text, the mascot and a pointing hand. The catcher above
// the board swallows every tap; nullClick passes on only the one the guide asks for.
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

using platform::CallFuncN;
using platform::DelayTime;
using platform::FadeTo;
using platform::MoveBy;
using platform::Node;
using platform::Sequence;
using platform::Sprite;
using platform::TextureResType;
using platform::Vec2;

namespace {

// Above the veil (z 100000) and everything else of the level screen but its dialogs.
constexpr int kGuideRootZ = 110001;
constexpr int kAboveVeilZ = 100000;
constexpr int kVeilZ = 1000;
constexpr int kHandZ = 11000;
// The level-9 piece goes above the other raised pieces.
constexpr int kItemGuidePieceZ = 100010;
constexpr int kItemBarAboveVeilZ = 100001;
constexpr int kItemBarZ = 1;
constexpr int kMarkerLevel = 2;
constexpr int kItemGuideLevel = 9;
constexpr int kItemGuideColumn = 4;
constexpr int kItemGuideRow = 3;
// Tags the guide's pictures carry.
constexpr int kBubbleTag = 1;
constexpr int kTextTag = 1;
constexpr int kHandTag = 2;
constexpr int kMarkerTag = 2;
constexpr int kMascotTag = 3;
// Below the rules' 3 s to the idle hint by far more than the 0.1 s between ticks.
constexpr int kGuideIdleResetMs = 2000;
// The bubble stands right of the target counters (which end by x 130), so it never hides the
// counts its marker names; its marker points at them from beside them, and on the second page
// at the steps from left of their tab (x 560).
constexpr float kBubbleX = 344;
constexpr float kMarkerX = 4;
const Vec2 kMarkerTurn(406, -25);
// "Tap the screen to go on" hangs wholly below the bubble and never fades out of sight.
constexpr float kHintY = -62;
constexpr uint8_t kHintFaintest = 110;

// An area of the screen; y values are offsets from B, the y of row 8's centre.
struct Area {
    // Edges count as inside. Only y is shifted by b, since the board is centred on the window's
    // height while its x positions are fixed.
    float left, right, bottom, top;
    bool contains(const Vec2& p, float b) const {
        return p.x >= left && p.x <= right && p.y >= b + bottom && p.y <= b + top;
    }
};

// All that differs from one guided level to the next. The hand fields mean nothing when hasHand is
// false, and the accepted area is not consulted on the marker level, where a tap anywhere turns
// the page.
struct GuidedLevel {
    int level;
    std::vector<std::pair<int, int>> raised;  // (column, row)
    const char* text;
    float textDrop;  // the text sits this far below the bubble's centre
    bool hasHand;
    Vec2 hand;  // y from B, except on level 9 (fixed: over item 0)
    bool handFromB;
    Area accepted;
};

const std::vector<GuidedLevel>& guidedLevels() {
    static const std::vector<GuidedLevel> levels = {
        {0,
         {{4, 3}, {4, 4}, {4, 5}},
         "Guide_level_1.png",
         10,
         true,
         Vec2(385, 275),
         true,
         {287, 353, 162, 358}},
        {1,
         {{4, 3}, {4, 4}, {4, 5}, {3, 4}, {3, 5}},
         "Guide_level_2.png",
         15,
         true,
         Vec2(385, 275),
         true,
         {222, 353, 162, 358}},
        {2, {}, "Guide_level_3.png", 15, false, Vec2(), false, {0, 0, 0, 0}},
        {4, {{4, 4}}, "Guide_level_4.png", 10, true, Vec2(395, 285), true, {287, 353, 227, 293}},
        {5,
         {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}},
         "Guide_level_5.png",
         10,
         true,
         Vec2(265, 285),
         true,
         {157, 223, -33, 553}},
        {9, {}, "Guide_level_6_1.png", 10, true, Vec2(226, 107), false, {287, 353, 292, 358}},
    };
    return levels;
}

// Null for a level without an entry, such as 3 or 6. The pointer stays valid because the table is
// static and never changes.
const GuidedLevel* guidedLevel(int level) {
    for (const GuidedLevel& guided : guidedLevels()) {
        if (guided.level == level) return &guided;
    }
    return nullptr;
}

int currentLevel() { return EGameData::getInstance()->getNowLevel(); }

// The guide shows until the level has a record in the profile.
bool guideDue(int level) {
    const auto& records = EManual::getInstance()->m_mapLevelScore;
    return guidedLevel(level) && records.find(level) == records.end();
}

float rowEightY() { return screen::windowHeight() / 2 - 312; }

}  // namespace

void EItemLayer::NewPlayerGuide() {
    if (m_pGuideLayer) return;  // one guide per visit
    m_pGuideLayer = Sprite::create();
    m_pGuideLayer->setPosition(0, 0);
    addChild(m_pGuideLayer, kGuideRootZ);

    int level = currentLevel();
    if (!guideDue(level)) return;
    const GuidedLevel& guided = *guidedLevel(level);
    const float height = level_layout::hudTop();

    m_pDimLayer->setLocalZOrder(kAboveVeilZ);
    m_pDimLayer->setVisible(true);

    m_pGuideButton = platform::Button::create("kong.png", "kong.png", "kong.png", TextureResType::PLIST);
    const platform::Size visible = platform::Director::getInstance().getVisibleSize();
    m_pGuideButton->setPosition(platform::Director::getInstance().getVisibleOrigin() +
                                Vec2(visible.width / 2, visible.height / 2));
    m_pGuideButton->setScale(20);
    m_pGuideButton->setTouchEnabled(true);
    m_pGuideButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { nullClick(sender, type); });
    addChild(m_pGuideButton, kAboveVeilZ);

    for (const auto& cell : guided.raised) {
        if (EItemBase* piece = m_pItemLogic->getItem(cell.first, cell.second))
            piece->setLocalZOrder(kAboveVeilZ + cell.second);
    }

    Sprite* bubble = Sprite::createWithSpriteFrameName("Guide_txt.png");
    bubble->setAnchorPoint(Vec2(0.5f, 0));
    bubble->setPosition(kBubbleX, height + 50);
    m_pGuideLayer->addChild(bubble);
    const platform::Size bubbleSize = bubble->getContentSize();
    m_pGuideText = Sprite::createWithSpriteFrameName(guided.text);
    m_pGuideText->setPosition(bubbleSize.width / 2, bubbleSize.height / 2 - guided.textDrop);
    bubble->addChild(m_pGuideText, 10);

    m_pGuideMascot = Sprite::createWithSpriteFrameName("Guide_tumbi.png");
    m_pGuideMascot->setAnchorPoint(Vec2(0.5f, 0));
    m_pGuideMascot->setPosition(720, height - 240);
    m_pGuideMascot->runAction(MoveBy::create(0.05f, Vec2(-150, 0)));
    m_pGuideLayer->addChild(m_pGuideMascot);

    if (guided.hasHand) {
        m_pGuideHand = platform::Armature::create("dianji_shou");
        m_pGuideHand->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Over the board from its bottom row, over the item bar from the line it stands on.
        m_pGuideHand->setPosition(guided.hand +
                                  Vec2(0, guided.handFromB ? rowEightY() : level_layout::barFoot()));
        m_pGuideLayer->addChild(m_pGuideHand, kHandZ);
        m_pGuideHand->getAnimation()->play(EItemBase::kMovement);
    }

    if (level == kMarkerLevel) {
        buildMarkerGuide(bubble);
        return;
    }
    bubble->runAction(MoveBy::create(0.5f, Vec2(0, -270)));
    if (level == kItemGuideLevel) buildItemGuide(bubble);
}

void EItemLayer::buildMarkerGuide(Sprite* bubble) {
    const platform::Size size = bubble->getContentSize();
    bubble->setTag(kBubbleTag);
    m_pGuideText->setTag(kTextTag);
    m_pGuideMascot->setTag(kMascotTag);
    m_pGuideMascot->setLocalZOrder(1001);
    bubble->runAction(Sequence::create(DelayTime::create(0.05f), MoveBy::create(0.5f, Vec2(0, -270)),
                                       MoveBy::create(0.1f, Vec2(-5, 0)), DelayTime::create(0.1f),
                                       MoveBy::create(0.1f, Vec2(5, 0)),
                                       CallFuncN::create([this](Node* node) { txtmove(node); })));

    m_pGuideMarker = Sprite::createWithSpriteFrameName("Guide_biaoji.png");
    m_pGuideMarker->setAnchorPoint(Vec2(0, 0.5f));
    m_pGuideMarker->setPosition(kMarkerX, size.height / 2 + 15 + 69);
    m_pGuideMarker->setOpacity(0);
    bubble->addChild(m_pGuideMarker, 0, kMarkerTag);
    m_pGuideMarker->runAction(Sequence::create(DelayTime::create(1.0f), FadeTo::create(0.5f, 255),
                                               MoveBy::create(0.5f, Vec2(-10, 0)), DelayTime::create(0.1f),
                                               MoveBy::create(0.5f, Vec2(10, 0)),
                                               CallFuncN::create([this](Node* node) { biaoJimove(node); })));

    Sprite* hint = Sprite::createWithSpriteFrameName("Guide_touch.png");
    hint->setAnchorPoint(Vec2(0.5f, 0));
    hint->setPosition(size.width / 2, kHintY);
    hint->setOpacity(0);
    bubble->addChild(hint);
    hint->runAction(Sequence::create(DelayTime::create(1.2f), FadeTo::create(0.8f, 255),
                                     DelayTime::create(0.1f), FadeTo::create(0.8f, kHintFaintest),
                                     CallFuncN::create([this](Node* node) { touchmove(node); })));
}

void EItemLayer::buildItemGuide(Sprite* bubble) {
    bubble->setTag(kBubbleTag);
    m_pGuideText->setTag(kTextTag);
    if (m_pGuideHand) m_pGuideHand->setTag(kHandTag);

    // The guide waits for item 0; a player who owns none would be held behind the veil for good.
    EManual* profile = EManual::getInstance();
    // Saved at once, so the gift is kept even if the player leaves in the middle of the guide. A
    // player who already owns one gets nothing extra.
    if (profile->m_iItem[0] < 1) {
        profile->m_iItem[0] = 1;
        profile->save();
    }

    // Starts at 1 so that item 0 stays the one button that answers. The locked picture is used for
    // all three states; advanceItemGuide() undoes both changes.
    for (int item = 1; item < kItemCount; ++item) {
        if (!m_pItemButton[item]) continue;
        std::string locked = "ui_game_item_0_" + std::to_string(item) + "_false.png";
        m_pItemButton[item]->loadTextures(locked, locked, locked, TextureResType::PLIST);
        m_pItemButton[item]->setTouchEnabled(false);
    }
    if (m_pBottomBar) m_pBottomBar->setLocalZOrder(kItemBarAboveVeilZ);
}

// The catcher shows that a guide is up, the level that it is this one. guideDue() also turns it
// off as soon as the level has a record.
bool EItemLayer::itemGuideShowing() const {
    return m_pGuideButton && currentLevel() == kItemGuideLevel && guideDue(kItemGuideLevel);
}

// Second step of the level 9 guide: the item is chosen, so the hand moves from the bar to the
// piece. Setting the step to 1 is what lets nullClick() accept a tap on the board; before that it
// drops them all.
void EItemLayer::advanceItemGuide() {
    m_iGuideStep = 1;
    if (m_pGuideText) m_pGuideText->setSpriteFrame("Guide_level_6.png");
    // Row 3's centre is 325 above B and column 4's x is 320, so the hand sits 65 to the right and
    // 15 above the piece, as it does for level 0's middle piece.
    if (m_pGuideHand) m_pGuideHand->setPosition(385, rowEightY() + 340);
    if (EItemBase* piece = m_pItemLogic->getItem(kItemGuideColumn, kItemGuideRow))
        piece->setLocalZOrder(kItemGuidePieceZ);
    if (m_pItemSlot[0]) m_pItemSlot[0]->setScale(0.7f);
    for (int item = 1; item < kItemCount; ++item) {
        if (!m_pItemButton[item]) continue;
        std::string picture = "ui_game_item_0_" + std::to_string(item) + ".png";
        m_pItemButton[item]->loadTextures(picture, picture, picture, TextureResType::PLIST);
        m_pItemButton[item]->setTouchEnabled(true);
    }
    // Back under the veil and the catcher, so the next tap has to go to the piece and can't pick
    // another item.
    if (m_pBottomBar) m_pBottomBar->setLocalZOrder(kItemBarZ);
}

// Decides what a finished tap on the catcher does. The marker level takes two taps anywhere, one
// to turn the page and one to close. The other levels pass on a tap inside the accepted area and
// ignore the rest, leaving the guide up.
void EItemLayer::nullClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || !m_pGuideButton) return;
    int level = currentLevel();
    const GuidedLevel* guided = guidedLevel(level);
    if (!guided) return;

    if (level == kMarkerLevel) {
        if (m_iGuideStep == 0) {
            turnMarkerPage();
        } else {
            endGuide();
        }
        return;
    }
    if (level == kItemGuideLevel && m_iGuideStep <= 0) return;
    if (!guided->accepted.contains(m_pGuideButton->getTouchEndPosition(), rowEightY())) return;
    // The tap is passed on first, while its sender is still in place: endGuide() takes that same
    // button off the layer and clears the pointer to it.
    touch(sender);
    endGuide();
}

void EItemLayer::turnMarkerPage() {
    if (m_pGuideText) m_pGuideText->setSpriteFrame("Guide_level_3_1.png");
    if (m_pGuideMascot) m_pGuideMascot->setVisible(false);
    if (m_pGuideMarker) {
        m_pGuideMarker->setRotationSkewY(180);
        m_pGuideMarker->setPosition(m_pGuideMarker->getPosition() + kMarkerTurn);
    }
    m_iGuideStep = 1;
}

void EItemLayer::tickGuideHint() {
    // The idle hint rings some other group than the one the guide shows; a new player cannot
    // tell which to follow, so it waits until the guide is done. Reset well before its 3 s.
    if (!m_pGuideButton) return;
    if (m_pItemLogic->getHintShown() || m_pItemLogic->getIdleTime() > kGuideIdleResetMs) {
        m_pItemLogic->endFlash();
    }
}

// Removing the root takes the bubble, text, mascot, hand and marker with it, so their pointers
// must be cleared too; the other methods test them before use. The veil belongs to the level
// screen and is only lowered and hidden.
void EItemLayer::endGuide() {
    if (m_pGuideLayer) m_pGuideLayer->removeFromParent();
    m_pGuideLayer = nullptr;
    m_pGuideText = nullptr;
    m_pGuideMascot = nullptr;
    m_pGuideHand = nullptr;
    m_pGuideMarker = nullptr;
    m_pDimLayer->setLocalZOrder(kVeilZ);
    m_pDimLayer->setVisible(false);
    // nullClick() gets here from this button's own touch listener, so nothing after the call there
    // may use the button.
    if (m_pGuideButton) m_pGuideButton->removeFromParent();
    m_pGuideButton = nullptr;
    // The item guide's selection raised the veil's catcher too; left behind the hidden veil it
    // would swallow the player's next tap for no visible reason.
    if (m_pBgButton && m_pBgButton->isTouchEnabled()) bgClick(m_pBgButton, TouchType::ENDED);
    // Resets the whole board, not just the cells in the table: level 9's piece is raised without
    // being listed, and the tap just passed on may have changed which piece stands where.
    for (int row = 0; row < board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            if (EItemBase* piece = m_pItemLogic->getItem(column, row)) piece->setLocalZOrder(board::kPieceZ);
        }
    }
}

// Repeats itself through its last action, a round taking 1.1 s. The two moves cancel out, so the
// marker doesn't drift however long the guide stays open.
void EItemLayer::biaoJimove(Node* node) {
    node->stopAllActions();
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(-10, 0)), DelayTime::create(0.1f),
                                     MoveBy::create(0.5f, Vec2(10, 0)),
                                     CallFuncN::create([this](Node* marker) { biaoJimove(marker); })));
}

void EItemLayer::touchmove(Node* node) {
    node->runAction(Sequence::create(FadeTo::create(0.8f, 255), DelayTime::create(0.1f),
                                     FadeTo::create(0.8f, kHintFaintest),
                                     CallFuncN::create([this](Node* hint) { touchmove(hint); })));
}

// Ends the bubble's sequence with nothing more to do, so unlike the marker and the hint the bubble
// comes to rest.
void EItemLayer::txtmove(Node*) {}
