// The player's items on the board: remove a piece, clear a row, clear a column, recolour.
// The reshuffle item never reaches the rules (the level screen sorts the board itself).
#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemStar.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "platform/app/NotificationCenter.h"

using platform::NotificationCenter;
using platform::Vec2;

void EItemLogic::consumeItem(int index) {
    int& count = EManual::getInstance()->m_iItem[index];
    // The bar only offers items the player owns; a count never goes below zero in the profile.
    if (count > 0) --count;
}

void EItemLogic::useItemLogic(const Vec2& cell, EItemList& list, int& itemKind, int /*value*/) {
    m_pChangeTarget = nullptr;
    NotificationCenter::getInstance().postNotification(notice::kChangeIce);
    EItemBase* item = itemAt(cell);
    if (!item) return;

    switch (itemKind) {
        case 0:
            ESound::getInstance()->playEffect("useItem_1.mp3", false, 1, 0, 1);
            list.push_back(item);
            consumeItem(0);
            break;
        case 1:
            ESound::getInstance()->playEffect("propClear_hengshu.mp3", false, 1, 0, 1);
            hengTouch(item, list);
            consumeItem(1);
            break;
        case 2:
            ESound::getInstance()->playEffect("propClear_hengshu.mp3", false, 1, 0, 1);
            shuTouch(item, list);
            consumeItem(2);
            break;
        case 3: {
            ESound::getInstance()->playEffect("useItem_3.mp3", false, 1, 0, 1);
            EItemStar* piece = asStar(item);
            if (!piece || !isColour(piece->getKind())) break;
            setPause(true);
            m_pChangeTarget = piece;
            NotificationCenter::getInstance().postNotification(notice::kUseChangeItem, piece);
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
