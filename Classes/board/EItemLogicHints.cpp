// Hints, the dead-board test and its 3 × 3 block, the reshuffle after a fall, the sort item.
#include <cstdlib>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemStar.h"
#include "board/EItemStarLogic.h"
#include "board/ERand.h"
#include "board/Earray2.h"
#include "platform/base/Log.h"

using platform::Vec2;

// Looks for a group that can be tapped and deals the colours again when there is none.
// getFlashItems is the shared search: beginFlash shows its result, hasMove and refreshItem only
// ask whether it is empty. refreshItem drives dealColours and, as a last resort, resetGame;
// m_bReshuffled carries the fact that colours changed until a move exists and the screen is told.
// gameSort keeps the number of pieces of each colour, as dealColours does, but lays them out in
// order.
void EItemLogic::beginFlash() {
    EItemList group;
    getFlashItems(group);
    if (group.empty()) return;
    for (const auto& item : group) {
        notifyScreen(notice::kTipsBegin, item.get());
    }
    m_bHintShown = true;
}

void EItemLogic::getFlashItems(EItemList& list) {
    list.clear();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Searching without neighbour effects keeps a hint from listing ice or counting down
            // fruit. The first group of two or more wins, and the list stays empty if no cell has
            // one.
            getEliminateItems(Vec2(column, row), list, false);
            DelRepeat(list);
            if (list.size() >= 2) return;
            list.clear();
        }
    }
}

void EItemLogic::endFlash() {
    m_bHintShown = false;
    m_iIdleTime = 0;
    notifyScreen(notice::kTipsEnd);
}

// True means an item stands here, is not locked and has no group. An empty or locked cell answers
// false.
bool EItemLogic::itemLocked(const Vec2& cell) {
    EItemBase* item = itemAt(cell);
    if (!item || item->getEItemBaseLogic()->getLocked()) return false;
    EItemList group;
    getEliminateItems(cell, group, false);
    return group.size() < 2;
}

bool EItemLogic::gameLocked() {
    // itemLocked of every cell without building a group: a piece of kind up to 7 makes a
    // group of two with any unlocked neighbour of its kind.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            EItemBase* item = itemAt(column, row);
            // One empty or locked cell is enough to call the board not dead.
            if (!item || item->getEItemBaseLogic()->getLocked()) return false;
            EItemStar* piece = asStar(item);
            // Props are passed over, so this can be true while hasMove, which counts a prop as a
            // move, is true as well.
            if (!piece) continue;
            int kind = piece->getKind();
            if (kind > Star_Colour7) continue;
            for (const auto& offset : board::kUpRightDownLeft) {
                EItemStar* same = asStar(itemAt(column + offset[0], row + offset[1]));
                if (same && same->getKind() == kind && !same->getEItemBaseLogic()->getLocked()) return false;
            }
        }
    }
    return true;
}

void EItemLogic::resetGame() {
    int r = ERand::getRand(0, 2);
    int a = ERand::getRand(0, 5);
    int colour = ERand::getRand(1, 7);
    // Both loops start at a, so the block lies on the diagonal: a = 2 covers columns and rows 2 to
    // 4. Empty cells and props are left as they are, but a blocker in the block is reset too.
    for (int i = a; i < a + 3; ++i) {
        for (int j = a; j < a + 3; ++j) {
            int column = r == 0 ? i : j;
            int row = r == 0 ? j : i;
            EItemStar* piece = asStar(itemAt(column, row));
            if (piece) piece->getEItemStarLogic()->reset(colour);
        }
    }
}

void EItemLogic::dealColours() {
    int counts[7];
    colourCounts(counts);
    m_bReshuffled = true;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            EItemStar* piece = asStar(itemAt(column, row));
            if (!piece || !isColour(piece->getKind())) continue;
            // The piece's own colour is still counted, so a colour is always left to draw.
            long colour = 0;
            do {
                // A colour that has run out is drawn again, so the deal only moves the existing
                // colours around.
                colour = lrand48() % 7;
            } while (counts[colour] < 1);
            piece->getEItemBaseLogic()->setType(ItemType_Star);
            piece->getEItemStarLogic()->setType(static_cast<int>(colour));
            --counts[colour];
        }
    }
}

void EItemLogic::refreshItem() {
    EItemList group;
    for (int deal = 0;; ++deal) {
        getFlashItems(group);
        if (!group.empty()) {
            if (m_bReshuffled) {
                notifyScreen(notice::kBoardRefresh);
                m_bReshuffled = false;
            }
            return;
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                // A prop can always be tapped, so the colours stay as they are.
                if (asProp(itemAt(column, row))) return;
            }
        }
        // Tested after the search, so the result of the last deal is still looked at before giving
        // up.
        if (deal == kMaxReshuffles) break;
        dealColours();
    }

    // No deal of these colours gives a move (too few colour pieces, or all of them walled in
    // by blockers). Rather than deal forever, make the dead board's 3 × 3 block of one colour,
    // which holds a group unless its cells are empty.
    platform::logWarning("EItemLogic::refreshItem: no move after %d deals, making a block", kMaxReshuffles);
    // If even the block gives no group, the flag stays set and a later call that finds one posts
    // the notice.
    m_bReshuffled = true;
    resetGame();
    getFlashItems(group);
    if (!group.empty()) {
        notifyScreen(notice::kBoardRefresh);
        m_bReshuffled = false;
    }
}

bool EItemLogic::hasMove() {
    EItemList group;
    getFlashItems(group);
    if (!group.empty()) return true;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (asProp(itemAt(column, row))) return true;
        }
    }
    return false;
}

void EItemLogic::gameSort() {
    m_iIdleTime = 0;
    int counts[7];
    colourCounts(counts);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            EItemStar* piece = asStar(itemAt(column, row));
            if (!piece || !isColour(piece->getKind())) continue;
            int colour = 0;
            if (s_bSortHighestFirst) {
                // The search stops at the last colour without testing its count, which keeps the
                // index in range.
                for (colour = Star_Colour6; colour > Star_Colour1 && counts[colour] < 1; --colour) {
                }
            } else {
                for (colour = Star_Colour1; colour < Star_Colour6 && counts[colour] < 1; ++colour) {
                }
            }
            piece->getEItemBaseLogic()->setType(ItemType_Star);
            piece->getEItemStarLogic()->setType(colour);
            --counts[colour];
        }
    }
    // The next sort runs the other way round.
    s_bSortHighestFirst = !s_bSortHighestFirst;
}
