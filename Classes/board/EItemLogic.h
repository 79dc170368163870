#pragma once
// The rules of one running level: the 9 × 9 board and every decision about it (set-up,
// falling and refill, a move and its score, props and their combinations, ice, group-size
// marks, hints, dead boards, player items and the end bonus).
//
// The rules decide; the level screen owns time and animates what they decided. The rules
// create the items and set their logic positions and z-order, and hand a few things to the
// screen as the game requires: the notices of what happened, the sounds of a move, the
// score label of a scoring move and the short slide of a new prop into its cell. Those
// hand-offs live together in EItemLogicScreen.cpp; the rules reach no screen in any other way.
//
// Ownership: the rules own the grid (one reference), the grid holds one reference to every
// piece on the board. Every list the rules hand out (a move's removal list, the combination
// targets, the end pieces) keeps its items alive, because an item leaves the grid while it is
// still listed (a move removes it, a new prop takes its cell) and a piece may have no other
// owner yet (a board built without a screen, or the refill's pieces before the screen adds
// them).
//
// Sources by concern: EItemLogic.cpp (fields, set-up, geometry, per-frame update),
// EItemLogicDrop.cpp, EItemLogicTouch.cpp, EItemLogicProps.cpp, EItemLogicIce.cpp (ice and
// marks), EItemLogicHints.cpp (hints, dead board, reshuffle, sort), EItemLogicItems.cpp,
// EItemLogicEnd.cpp, EItemLogicScreen.cpp (the hand-offs to the screen).
#include <vector>

#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemTypes.h"
#include "board/Earray2.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class EItemProp;
class EItemStar;

// A list of board items that keeps every listed item alive.
using EItemList = std::vector<platform::RefPtr<EItemBase>>;
using EPropList = std::vector<platform::RefPtr<EItemProp>>;

class EItemLogic final : public platform::Ref {
public:
    static constexpr int kColumns = board::kColumns;
    static constexpr int kRows = board::kRows;
    // `itemKind` of a move without a player item.
    static constexpr int kNoItem = -1;
    // Deals of the colours refreshItem tries before it falls back to a 3 × 3 block.
    static constexpr int kMaxReshuffles = 50;

    // Constructed and initialised (init), autoreleased; null when init fails.
    static EItemLogic* create();
    // What every board of the process shares (the order of the next gameSort) back at its
    // start: stopGame() calls it.
    static void resetSharedState() { s_bSortHighestFirst = false; }

    EItemLogic();
    ~EItemLogic() override;
    // Seeds the generator from the clock, builds the starting board and starts observing
    // notice::kRandIce.
    bool init();

    virtual int getStepIndex() const { return m_iStepIndex; }
    virtual void setStepIndex(int index) { m_iStepIndex = index; }
    virtual bool getOpeningAnim() const { return m_bOpeningAnim; }
    virtual void setOpeningAnim(bool running) { m_bOpeningAnim = running; }
    virtual bool getPause() const { return m_bPause; }
    virtual void setPause(bool pause) { m_bPause = pause; }

    // One cell as the searches read it: the board is read once into plain cells so that a
    // search over it makes no virtual call and no type check per step.
    struct Cell {
        EItemBase* item = nullptr;  // null for an empty cell
        EItemStar* star = nullptr;  // the item when it is an ordinary piece (ItemType_Star)
        int kind = 0;               // getKind of the item
        bool locked = false;        // the item is locked out of group search
    };
    using Cells = Cell[kRows][kColumns];
    void readCells(Cells& cells) const;

    // --- set-up, geometry, falling and refill
    void initItems();
    // The item of a cell or null (the grid's find: a cell outside the board is reported).
    EItemBase* getItem(int column, int row) const;
    // Screen position of a cell's centre (board::cellCentre).
    platform::Vec2 getItemPosition(int column, int row) const;
    platform::Vec2 getItemPosition(const platform::Vec2& cell) const;
    // The kind of a new piece, 1–6, drawn from the level's six weights.
    int getItemType() const;
    // Lets pieces fall into empty cells and refills the columns from the top; appends every
    // item that moved or was created to `moved`; returns the number of new pieces. A cell
    // with a fixed blocker (ice, wood, block) above it stays empty.
    int drop(EItemList& moved);
    void swapItem(const platform::Vec2& cell1, const platform::Vec2& cell2);
    void removeFromArray(EItemBase* item);
    void schedulerUpdate();
    void unSchedulerUpdate();
    // The per-frame step: marks every 500 ms, then (unless paused or opening) the dead-board
    // block, the idle hint and the success / step notice.
    void update(float seconds);

    // --- a move
    // Resolves one tap at `position` (level screen coordinates). `list` receives the items
    // the move removes, `count` the number of listed items of kind number 1–6; `itemKind` is
    // the player item in use (kNoItem for none); `value` goes to the item step unused.
    void touch(const platform::Vec2& position, EItemList& list, int& count, int& itemKind, int value);
    // Appends the group of the piece at `cell` (flood fill; may list a piece twice).
    void getEliminateItems(const platform::Vec2& cell, EItemList& list, bool withNeighbours);
    // The piece at `cell` when it matches `piece` (same kind ≤ 7, another cell), else null.
    EItemStar* isSameItem(EItemBase* piece, const platform::Vec2& cell);
    // Breaks ice, clod and wood next to a removed piece and hits fruit (only when `on`).
    void addDelItem(EItemBase* item, EItemList& list, bool on);
    // Marks the parts of the fruit that `part` belongs to as hit in this move.
    void DelNum(EItemBase* part, const int (&offsets)[4][2], EItemList& list);
    // Drops later copies of an item, and items that never leave the board (holes, blocks,
    // food, fruit not yet finished).
    void DelRepeat(EItemList& list);

    // --- props
    // A new prop in the cell; the cell's old item loses its place in the grid.
    EItemProp* createPointProp(int column, int row, int kind);
    void propTouch(EItemBase* prop, EItemList& list);
    void hengTouch2(EItemBase* prop, EItemList& list);
    void shuTouch2(EItemBase* prop, EItemList& list);
    void bombTouch(EItemBase* prop, EItemList& list);
    void tongTouch(EItemBase* prop, EItemList& list);
    // Two adjacent props, `tapped` and its neighbour `other`.
    void propTouchOtherForm(EItemBase* tapped, EItemList& list, EItemBase* other);
    void HengShuTouch(EItemBase* tapped, EItemList& list);
    void HengShuBombTouch(EItemBase* tapped, EItemList& list);
    void bigbombTouch(EItemBase* tapped, EItemList& list);
    void TongTongTouch(EItemBase* tapped, EItemList& list);
    void HengTongTouch(EItemBase* colourProp, EItemList& list, int kind);
    void TongBombTouch(EItemBase* colourProp, EItemList& list);

    // --- ice and marks
    // Handler of notice::kRandIce: ice grows by at most one cell.
    void AddIce(platform::Ref* object);
    // Recomputes the group-size mark of every piece.
    void upCover();

    // --- hints, dead board, reshuffle, sort
    void beginFlash();
    void getFlashItems(EItemList& list);
    void endFlash();
    bool gameLocked();
    bool itemLocked(const platform::Vec2& cell);
    void resetGame();
    void refreshItem();
    // A tap can still do something: a group of two or more, or a prop.
    bool hasMove();
    void gameSort();

    // --- player items
    void useItemLogic(const platform::Vec2& cell, EItemList& list, int& itemKind, int value);
    void hengTouch(EItemBase* item, EItemList& list);
    void shuTouch(EItemBase* item, EItemList& list);

    // --- end bonus
    void endChangeType();
    void endLogic();
    void endFire();

    // --- state the level screen reads and changes
    EArray2* getGrid() const { return m_pGrid.get(); }
    bool getTargetsDone() const { return m_bTargetsDone; }
    EItemBase* getChangeTarget() const { return m_pChangeTarget.get(); }
    EItemList& getComboTargets() { return m_vecComboTargets; }
    EItemBase* getComboTong() const { return m_pComboTong.get(); }
    int getComboMode() const { return m_iComboMode; }
    void setComboMode(int mode) { m_iComboMode = mode; }
    EPropList& getPropQueue() { return m_vecPropQueue; }
    EItemList& getEndPieces() { return m_vecEndPieces; }
    float getEndDelay() const { return m_fEndDelay; }
    void setEndDelay(float seconds) { m_fEndDelay = seconds; }
    float getFireOrder() const { return m_fFireOrder; }
    void setFireOrder(float order) { m_fFireOrder = order; }
    bool getReshuffled() const { return m_bReshuffled; }
    void setReshuffled(bool reshuffled) { m_bReshuffled = reshuffled; }
    bool getHintShown() const { return m_bHintShown; }
    int getIdleTime() const { return m_iIdleTime; }

private:
    // The item of a cell, null outside the board or for an empty cell (never reported).
    EItemBase* itemAt(int column, int row) const {
        if (!inBoard(column, row)) return nullptr;
        return static_cast<EItemBase*>(m_pGrid->find(column, row));
    }
    EItemBase* itemAt(const platform::Vec2& cell) const {
        return itemAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
    static bool inBoard(int column, int row) { return board::inBoard(column, row); }
    // An ordinary piece (ItemType_Star EItemStar) or null.
    static EItemStar* asStar(EItemBase* item);
    static EItemProp* asProp(EItemBase* item);
    // The cell an item stands in (its tile position).
    static int columnOf(EItemBase* item);
    static int rowOf(EItemBase* item);
    static bool isColour(int kind) { return kind >= Star_Colour1 && kind <= Star_Colour6; }
    static bool contains(const EItemList& list, const EItemBase* item);
    // The cells whose item a list holds, so that a flood fill asks a flag instead of searching
    // the list it grows.
    struct Listed {
        bool cells[kRows][kColumns] = {};
    };
    void markListed(const EItemList& list, Listed& listed) const;
    // getEliminateItems and addDelItem with the list's cells already marked.
    void fillGroup(const platform::Vec2& cell, EItemList& list, bool withNeighbours, Listed& listed);
    void breakNeighbours(EItemBase* item, EItemList& list, Listed& listed);
    // One cell of a prop or item area: skipped outside the board, when empty or already
    // listed; a prop is activated (its own area follows) when `activateProps`, every other
    // item is appended.
    void addAreaCell(int column, int row, EItemList& list, bool activateProps);
    // The mark a group of `size` pieces shows (which prop a tap would leave).
    int markForGroup(int size) const;
    // The kind of the prop a tapped group of `count` colour pieces leaves, 0 for none.
    int leftoverPropKind(int count, int tappedKind) const;
    // Lowers the profile's count of player item `index`.
    static void consumeItem(int index);
    int colourCounts(int (&counts)[7]) const;
    // One deal of the board's colour pieces in their present numbers.
    void dealColours();

    // --- hand-offs to the level screen (EItemLogicScreen.cpp)
    static void notifyScreen(const char* name, platform::Ref* object = nullptr);
    // An empty sprite at the first removed item's place, handed to the screen, with the
    // points as digit pictures.
    void postScoreLabel(EItemBase* first, int points);
    // A score label kept for reuse, with the digit sprites made for it: the first `shown`
    // are its children, digit i showing values[i] as the frame cache's generation `frames`
    // had it.
    struct ScoreLabel {
        platform::RefPtr<platform::Sprite> label;
        std::vector<platform::RefPtr<platform::Sprite>> digits;
        int values[10] = {};
        int shown = 0;
        unsigned frames = 0;
    };
    // A kept label nothing else holds any more (the screen let it go), or a new slot; null
    // when every slot is in use.
    ScoreLabel* freeScoreLabel();
    // The new prop slides into its cell (a 0.1 s move to where it stands), is handed to the
    // screen, and a real prop kind sounds.
    void showNewProp(EItemProp* prop, int kind);

    int m_iHengCount = 5;
    int m_iShuCount = 7;
    int m_iBombCount = 8;
    int m_iTongCount = 9;
    EItemList m_vecEndPieces;
    bool m_bTargetsDone = false;
    platform::RefPtr<EItemBase> m_pChangeTarget;
    EItemList m_vecComboTargets;
    platform::RefPtr<EItemBase> m_pComboTong;
    int m_iComboMode = 0;
    EPropList m_vecPropQueue;
    float m_fEndDelay = 0;
    bool m_bReshuffled = false;
    platform::RefPtr<EArray2> m_pGrid;
    int m_iIdleTime = 0;
    int m_iMarkTime = 0;
    bool m_bHintShown = false;
    float m_fFireOrder = 0;
    EItemList m_vecHitFruit;
    EItemList m_vecFruitToCount;
    // A label floats for about a second: a few are in use at a time.
    std::vector<ScoreLabel> m_vecScoreLabels;
    int m_iStepIndex = 0;
    bool m_bOpeningAnim = true;
    bool m_bPause = false;

    // The order of the next gameSort, shared by every board of the process: false sorts the
    // lowest colour first.
    static bool s_bSortHighestFirst;
};
