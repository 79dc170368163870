// The player's items on the board: remove a piece, clear a row, clear a column, recolour.
// The reshuffle item never reaches the rules (the level screen sorts the board itself).
#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemStar.h"
#include "data/EManual.h"
#include "data/ESound.h"

using platform::Vec2;

void EItemLogic::consumeItem(int index) {
    // The bar only offers items the player owns; the profile never lets a count go below zero.
    EManual::getInstance()->useItem(index);
}

void EItemLogic::useItemLogic(const Vec2& cell, EItemList& list, int& itemKind, int /*value*/) {
    m_pChangeTarget = nullptr;
    notifyScreen(notice::kChangeIce);
    EItemBase* item = itemAt(cell);
    if (!item) return;

    switch (itemKind) {
        case 0:
            ESound::play("useItem_1.mp3");
            list.push_back(item);
            consumeItem(0);
            break;
        case 1:
            ESound::play("propClear_hengshu.mp3");
            hengTouch(item, list);
            consumeItem(1);
            break;
        case 2:
            ESound::play("propClear_hengshu.mp3");
            shuTouch(item, list);
            consumeItem(2);
            break;
        case 3: {
            ESound::play("useItem_3.mp3");
            EItemStar* piece = asStar(item);
            if (!piece || !isColour(piece->getKind())) break;
            setPause(true);
            m_pChangeTarget = piece;
            notifyScreen(notice::kUseChangeItem, piece);
            consumeItem(3);
            break;
        }
        default:
            break;
    }
}

void EItemLogic::hengTouch(EItemBase* item, EItemList& list) {
    Vec2 tile = item->getEItemBaseLogic()->getTilePosition();
    int p = static_cast<int>(tile.x);
    int q = static_cast<int>(tile.y);
    list.push_back(item);
    for (int column = 0; column < kColumns; ++column) {
        if (column != p) addAreaCell(column, q, list, true);
    }
}

void EItemLogic::shuTouch(EItemBase* item, EItemList& list) {
    Vec2 tile = item->getEItemBaseLogic()->getTilePosition();
    int p = static_cast<int>(tile.x);
    int q = static_cast<int>(tile.y);
    list.push_back(item);
    for (int row = kRows - 1; row >= 0; --row) {
        if (row != q) addAreaCell(p, row, list, true);
    }
}
