// The item bar as a player meets it: items selected by tapping their buttons, spent on the
// board by tapping a piece, the colour panel, the reshuffle, and the counts on the badges.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "board/Earray2.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "level/EItemLayer.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Ref.h"
#include "platform/scene/Button.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

using platform::RefPtr;
using testing_support::BoardLayout;
using testing_support::Cell;
using testing_support::Cells;

namespace {

// A level without a new-player guide, so the bar is the player's from the start.
constexpr int kUnguidedLevel = 3;
// An ice target on a board without ice: the level never ends while the items are tried.
const testing_support::LevelKeys kOpenTarget = {{"ice", "9"}};

class EItemLayerItems : public testing_support::LevelSceneTest {
protected:
    void open(const BoardLayout& layout) {
        openLevel(layout.rows(), kOpenTarget, kUnguidedLevel);
        skipOpening();
    }
    static EManual& profile() { return *EManual::getInstance(); }
    void setCount(int item, int count) {
        profile().m_iItem[item] = count;
        stepSeconds(0.2f);  // the bar shows it at the next tick
    }
    void tapItem(int item) { tapNode(layer().getItemButton(item)); }
    // Taps are refused within one clock second of the last accepted one.
    void tapCellLater(int column, int row) {
        stepSeconds(1.1f);
        tapCell(column, row);
    }
    bool veilShown() { return layer().getDimLayer()->isVisible(); }
    EItemBase* piece(int column, int row) { return logic().getItem(column, row); }
    RefPtr<EItemBase> keep(int column, int row) { return RefPtr<EItemBase>(piece(column, row)); }
    bool onBoard(EItemBase* item) {
        return EArray2::isFound(logic().getGrid()->find(static_cast<const platform::Ref*>(item)));
    }
    int kindAt(int column, int row) {
        EItemBase* item = piece(column, row);
        return item ? item->getKind() : -1;
    }
    std::vector<int> boardKinds() {
        std::vector<int> kinds;
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column) kinds.push_back(kindAt(column, row));
        return kinds;
    }
    int whiteFlashes() {
        int flashes = 0;
        for (platform::Node* child : layer().getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            if (sprite && sprite->getPictureName() == "whiteBG.png") ++flashes;
        }
        return flashes;
    }
};

struct BoardItemCase {
    int item;
    Cells cleared;
    Cells kept;
};

void PrintTo(const BoardItemCase& c, std::ostream* os) { *os << "item " << c.item; }

class EItemLayerBoardItem : public EItemLayerItems, public ::testing::WithParamInterface<BoardItemCase> {};

TEST_P(EItemLayerBoardItem, ClearsItsCellsOnTheTapThatLiftsTheVeil) {
    const BoardItemCase& c = GetParam();
    open(BoardLayout());
    setCount(c.item, 2);

    tapItem(c.item);
    EXPECT_EQ(layer().getSelectItem(), c.item);
    EXPECT_FLOAT_EQ(layer().getItemButton(c.item)->getScale(), 1.2f);
    EXPECT_TRUE(veilShown());
    EXPECT_FALSE(layer().getColorPanel()->isVisible());

    std::vector<RefPtr<EItemBase>> cleared, kept;
    for (const Cell& cell : c.cleared) cleared.push_back(keep(cell.first, cell.second));
    for (const Cell& cell : c.kept) kept.push_back(keep(cell.first, cell.second));

    // The tap on the board lifts the veil and spends the item there.
    tapCell(4, 4);
    EXPECT_FALSE(veilShown());
    for (const auto& item : cleared) EXPECT_FALSE(onBoard(item.get()));
    for (const auto& item : kept) EXPECT_TRUE(onBoard(item.get()));
    EXPECT_EQ(profile().m_iItem[c.item], 1);
    EXPECT_EQ(layer().getSelectItem(), -1);

    stepSeconds(3);
    for (const auto& item : cleared) EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_EQ(layer().getItemCount(c.item)->getString(), "1");
    for (int row = 0; row < 9; ++row) EXPECT_NE(piece(4, row), nullptr) << "refilled row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    RemoveRowColumn, EItemLayerBoardItem,
    ::testing::Values(BoardItemCase{0, {{4, 4}}, {{3, 4}, {5, 4}, {4, 3}, {4, 5}}},
                      BoardItemCase{1,
                                    {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}},
                                    {{4, 3}, {4, 5}}},
                      BoardItemCase{2,
                                    {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}},
                                    {{3, 4}, {5, 4}}}),
    [](const ::testing::TestParamInfo<BoardItemCase>& info) {
        return "Item" + std::to_string(info.param.item);
    });

TEST_F(EItemLayerItems, ColourChangeRecoloursACoveredPieceAndFreesTheBoardWhenTheSparkleEnds) {
    // A row of five of colour 1 carries the group-size mark; (4, 4) alone in colour 3 carries none.
    BoardLayout layout;
    layout.set({{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}, 1).set({{0, 0}, {1, 0}}, 2);
    open(layout);
    setCount(3, 1);
    setCount(0, 1);
    auto* target = dynamic_cast<EItemStar*>(piece(4, 4));
    ASSERT_NE(target, nullptr);
    ASSERT_GT(target->getcoverType(), 0);
    RefPtr<EItemBase> kept(target);

    tapItem(3);
    EXPECT_TRUE(layer().getColorPanel()->isVisible());
    EXPECT_TRUE(layer().getColorItem()->isVisible());
    tapNode(layer().getColorButton(2));
    EXPECT_EQ(layer().getChangeColor(), 3);
    EXPECT_FALSE(layer().getColorPanel()->isVisible());
    EXPECT_TRUE(layer().getColorItem()->isVisible());

    tapCell(4, 4);  // lifts the veil and paints the piece
    EXPECT_TRUE(logic().getPause());
    EXPECT_EQ(profile().m_iItem[3], 0);
    EXPECT_FALSE(layer().getColorItem()->isVisible());
    EXPECT_EQ(audio().countFile("playEffect", "useItem_3.mp3"), 1);

    // The bar is dead while the paint flies.
    tapItem(0);
    EXPECT_EQ(layer().getSelectItem(), -1);

    // 0.7 s of flight and 0.5 s of paint, then the piece has its colour and the sparkle turns.
    stepSeconds(0.65f);
    EXPECT_EQ(audio().countFile("playEffect", "water.mp3"), 0);
    stepSeconds(0.1f);
    EXPECT_EQ(audio().countFile("playEffect", "water.mp3"), 1);
    stepSeconds(0.4f);
    EXPECT_EQ(target->getKind(), 1);
    stepSeconds(0.1f);
    EXPECT_EQ(target->getKind(), 3);
    stepSeconds(0.65f);  // 1.9 s after the tap
    EXPECT_EQ(target->getKind(), 3);
    EXPECT_EQ(target->getcoverType(), 0);
    EXPECT_EQ(piece(4, 4), target);
    EXPECT_TRUE(logic().getPause());
    stepSeconds(0.25f);
    EXPECT_TRUE(logic().getPause());

    stepSeconds(0.1f);  // the sparkle's turn ends 2.2 s after the tap
    EXPECT_FALSE(logic().getPause());
    EXPECT_EQ(target->getKind(), 3);
    EXPECT_EQ(target->getcoverType(), 0);
    for (platform::Node* child : target->getChildren()) {
        auto* sprite = dynamic_cast<platform::Sprite*>(child);
        EXPECT_FALSE(sprite && sprite->getPictureName() == "useItem_3.png") << "the sparkle is removed";
    }

    // The board takes taps again.
    RefPtr<EItemBase> pair = keep(0, 0);
    tapCellLater(0, 0);
    EXPECT_FALSE(onBoard(pair.get()));
}

TEST_F(EItemLayerItems, ARefillLandingWhileThePaintFliesDoesNotStartTheEndBonus) {
    // The colour change holds the board still; a refill still due from the move before (a
    // colour clear's second wave) lands meanwhile. The level is not won: its steps stay steps.
    BoardLayout layout;
    layout.set({{0, 0}, {1, 0}}, 2);
    open(layout);
    setCount(3, 1);
    int bonusNotices = 0;
    platform::NotificationCenter::getInstance().addObserver(
        this, notice::kUseSuccessStep, [&bonusNotices](platform::Ref*) { ++bonusNotices; });
    const int steps = EGameData::getInstance()->getStep();

    tapItem(3);
    tapNode(layer().getColorButton(2));
    tapCell(4, 4);
    ASSERT_TRUE(logic().getPause());
    layer().drop();  // the late refill: nothing left to fall
    stepSeconds(3);

    platform::NotificationCenter::getInstance().removeAllObservers(this);
    EXPECT_EQ(bonusNotices, 0);
    EXPECT_EQ(EGameData::getInstance()->getStep(), steps);
    EXPECT_FALSE(logic().getPause()) << "the board takes taps again";
}

TEST_F(EItemLayerItems, ReshuffleItemSortsTheBoardOneAndAHalfSecondsLaterWithAWhiteFlash) {
    open(BoardLayout());
    setCount(4, 2);
    const std::vector<int> before = boardKinds();

    tapItem(4);
    EXPECT_EQ(profile().m_iItem[4], 1);
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_FALSE(veilShown());
    EXPECT_TRUE(logic().getPause());
    EXPECT_EQ(whiteFlashes(), 81);

    stepSeconds(1.4f);
    EXPECT_EQ(boardKinds(), before);
    stepSeconds(0.2f);
    EXPECT_NE(boardKinds(), before);
    EXPECT_FALSE(logic().getPause());
    stepSeconds(2);
    EXPECT_EQ(whiteFlashes(), 0);
    EXPECT_EQ(layer().getItemCount(4)->getString(), "1");
}

TEST_F(EItemLayerItems, AnEmptyItemOnlyClicks) {
    open(BoardLayout());
    for (int item = 0; item < EItemLayer::kItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        setCount(item, 0);
        audio().clear();
        const std::vector<int> before = boardKinds();

        tapItem(item);
        EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
        EXPECT_EQ(layer().getSelectItem(), -1);
        EXPECT_FALSE(veilShown());
        EXPECT_FALSE(layer().getColorPanel()->isVisible());
        EXPECT_FALSE(logic().getPause());
        stepSeconds(2);
        EXPECT_EQ(boardKinds(), before);
    }
}

TEST_F(EItemLayerItems, TappingTheSelectedItemAgainDeselectsItAndTheNextTapIsAPlainMove) {
    BoardLayout layout;
    layout.set({{4, 4}, {5, 4}}, 1);
    open(layout);
    setCount(1, 3);

    tapItem(1);
    ASSERT_EQ(layer().getSelectItem(), 1);
    ASSERT_TRUE(veilShown());

    // The tap on the selected item passes the veil (lifting it) and deselects the item.
    tapItem(1);
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_FALSE(veilShown());
    EXPECT_FLOAT_EQ(layer().getItemButton(1)->getScale(), 1.0f);

    RefPtr<EItemBase> rowMate = keep(0, 4);
    RefPtr<EItemBase> group = keep(4, 4);
    tapCellLater(4, 4);
    EXPECT_FALSE(onBoard(group.get()));
    EXPECT_TRUE(onBoard(rowMate.get()));
    EXPECT_EQ(profile().m_iItem[1], 3);
}

TEST_F(EItemLayerItems, SelectingAnotherItemMovesTheSelection) {
    open(BoardLayout());
    setCount(0, 1);
    setCount(2, 1);

    tapItem(0);
    tapCell(8, 8);  // lifts the veil
    tapItem(2);
    EXPECT_EQ(layer().getSelectItem(), 2);
    EXPECT_FLOAT_EQ(layer().getItemButton(0)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer().getItemButton(2)->getScale(), 1.2f);
    EXPECT_TRUE(veilShown());
}

TEST_F(EItemLayerItems, ColourChosenThenAPropTappedSpendsNothingAndCancelsTheSelection) {
    BoardLayout layout;
    layout.set(4, 4, 10001);
    open(layout);
    setCount(3, 2);
    RefPtr<EItemBase> prop = keep(4, 4);
    ASSERT_EQ(prop->getEItemBaseLogic()->getType(), ItemType_Prop);

    tapItem(3);
    tapNode(layer().getColorButton(2));
    tapCell(4, 4);
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_FALSE(logic().getPause());
    EXPECT_EQ(profile().m_iItem[3], 2);
    EXPECT_FALSE(layer().getColorItem()->isVisible());
    stepSeconds(2);
    EXPECT_TRUE(onBoard(prop.get()));
    EXPECT_EQ(audio().countFile("playEffect", "water.mp3"), 0);
}

TEST_F(EItemLayerItems, ColourItemWithoutAChosenColourOnlyCancels) {
    BoardLayout layout;
    layout.set({{4, 4}, {5, 4}}, 1);
    open(layout);
    setCount(3, 1);
    RefPtr<EItemBase> group = keep(4, 4);

    tapItem(3);
    tapCell(4, 4);  // lifts the veil, closes the panel and only cancels: no colour was chosen
    EXPECT_FALSE(layer().getColorPanel()->isVisible());
    EXPECT_EQ(layer().getSelectItem(), -1);
    EXPECT_TRUE(onBoard(group.get()));
    EXPECT_EQ(profile().m_iItem[3], 1);
    EXPECT_FALSE(logic().getPause());
}

TEST_F(EItemLayerItems, EveryColourButtonChoosesItsColour) {
    open(BoardLayout());
    setCount(3, 1);
    for (int colour = 1; colour <= 6; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        // Select item 3 afresh: a tap on the selected item deselects it, the next selects it.
        if (layer().getSelectItem() == 3) tapItem(3);
        tapItem(3);
        ASSERT_TRUE(layer().getColorPanel()->isVisible());
        EXPECT_EQ(layer().getChangeColor(), -1);
        tapNode(layer().getColorButton(colour - 1));
        EXPECT_EQ(layer().getChangeColor(), colour);
        EXPECT_FALSE(layer().getColorPanel()->isVisible());
        // A hidden panel's buttons catch nothing: the veil takes the tap.
        tapNode(layer().getColorButton(colour % 6));
        EXPECT_EQ(layer().getChangeColor(), colour);
        EXPECT_FALSE(veilShown());
    }
}

TEST_F(EItemLayerItems, BadgesAndLabelsFollowTheProfileEveryTick) {
    open(BoardLayout());
    for (int item = 0; item < EItemLayer::kItemCount; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        auto* badge = dynamic_cast<platform::Sprite*>(layer().getItemSlot(item)->getChildByTag(10));
        ASSERT_NE(badge, nullptr);
        platform::Label* label = layer().getItemCount(item);

        setCount(item, 12);
        EXPECT_EQ(label->getString(), "12");
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(badge->getPictureName(), "ui_item_num.png");

        setCount(item, 0);
        EXPECT_FALSE(label->isVisible());
        EXPECT_EQ(badge->getPictureName(), "start_add.png");

        setCount(item, 1);
        EXPECT_EQ(label->getString(), "1");
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(badge->getPictureName(), "ui_item_num.png");
    }
}

}  // namespace
