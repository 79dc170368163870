// Falling and refill after a move.
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemStar.h"
#include "board/Earray2.h"

using platform::Vec2;

namespace {

// Ice, wood and the block hold up everything above them: the cells below stay empty.
bool isFixedBlocker(EItemBase* item) {
    if (item->getEItemBaseLogic()->getType() != ItemType_Star) return false;
    int kind = item->getKind();
    return kind == Star_Ice || kind == Star_Wood || kind == Star_Block;
}

// Holes and fruit parts stay in place and let pieces fall past them.
bool staysInPlace(EItemBase* item) {
    int kind = item->getKind();
    return kind == Star_Hole || isFruitKind(kind);
}

}  // namespace

int EItemLogic::drop(EItemList& moved) {
    int created = 0;
    // getItemPosition, with the window's height asked once.
    const float height = screen::windowHeight();
    for (int column = 0; column < kColumns; ++column) {
        int createdInColumn = 0;
        for (int row = kRows - 1; row >= 0; --row) {
            if (itemAt(column, row)) continue;
            bool filled = false;
            bool blocked = false;
            for (int above = row - 1; above >= 0; --above) {
                EItemBase* item = itemAt(column, above);
                if (!item || staysInPlace(item)) continue;
                if (isFixedBlocker(item)) {
                    blocked = true;
                    break;
                }
                swapItem(Vec2(column, above), Vec2(column, row));
                item->getEItemBaseLogic()->setTargetPosition(board::cellCentre(column, row, height));
                moved.push_back(item);
                filled = true;
                break;
            }
            if (filled || blocked) continue;

            EItemStar* piece = EItemStar::create(getItemType());
            if (!piece) continue;  // the factory has reported it
            Vec2 target = board::cellCentre(column, row, height);
            piece->setLocalZOrder(board::kPieceZ);
            piece->getEItemBaseLogic()->setNewItem(true);
            piece->getEItemBaseLogic()->setTilePosition(Vec2(column, row));
            piece->getEItemBaseLogic()->setTargetPosition(target);
            // The screen lifts new pieces above the window from here, stacked from the bottom.
            piece->setPosition(Vec2(target.x, 32.0f + board::kCellSize * createdInColumn));
            m_pGrid->addObject(piece, Vec2(column, row));
            moved.push_back(piece);
            ++createdInColumn;
            ++created;
        }
    }
    return created;
}
