// Ice growth and the group-size marks.
#include <cstdlib>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemStar.h"
#include "board/EItemStarLogic.h"
#include "board/Earray2.h"
#include "data/EGameData.h"

using platform::Vec2;

// Grows the ice by at most one cell per call and marks the pieces whose group is large enough to
// leave a prop. AddIce tries ice pieces in random order until one has a neighbouring cell to take.
// upCover finds each group from a snapshot of the grid and gives all its pieces the mark that
// markForGroup derives from the size. Marks are not kept up to date by themselves, so upCover has
// to run again after the board changes.
void EItemLogic::AddIce(platform::Ref* /*object*/) {
    std::vector<EItemStar*> ice;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            EItemStar* piece = asStar(itemAt(column, row));
            if (piece && piece->getKind() == Star_Ice) ice.push_back(piece);
        }
    }

    const EGameData* data = EGameData::getInstance();
    while (!ice.empty()) {
        // With several candidates the last one collected is never the one tried first.
        std::size_t index = ice.size() == 1 ? 0 : static_cast<std::size_t>(lrand48()) % (ice.size() - 1);
        Vec2 tile = ice[index]->getEItemBaseLogic()->getTilePosition();
        int x = static_cast<int>(tile.x);
        int y = static_cast<int>(tile.y);
        for (const auto& offset : board::kUpLeftRightDown) {
            int column = x + offset[0];
            int row = y + offset[1];
            // Has to come before m_iSetting is read, which is indexed directly by row and column.
            if (!inBoard(column, row)) continue;
            EItemBase* neighbour = itemAt(column, row);
            if (neighbour) {
                EItemStar* piece = asStar(neighbour);
                if (!piece || !isColour(piece->getKind())) continue;
                // A piece that turns to ice leaves its group, so its mark goes with it.
                piece->setcoverType(0);
                piece->getEItemBaseLogic()->setType(ItemType_Star);
                piece->getEItemStarLogic()->setType(Star_Ice);
                return;
            }
            // An empty cell takes new ice only if its setting is not 0.
            if (data->m_iSetting[row][column] == 0) continue;
            EItemStar* grown = EItemStar::create(Star_Ice);
            if (!grown) return;  // the factory has reported it
            Vec2 position = getItemPosition(column, row);
            grown->setLocalZOrder(board::kPieceZ);
            grown->getEItemBaseLogic()->setTilePosition(Vec2(column, row));
            grown->getEItemBaseLogic()->setTargetPosition(position);
            grown->setPosition(position);
            grown->setVisible(true);
            // The new piece is in the grid before the screen hears of it. A converted piece needs
            // no such notice, as it is no new child.
            m_pGrid->addObject(grown, Vec2(column, row));
            notifyScreen(notice::kAddChild, grown);
            return;
        }
        // This ice has no cell to grow into, so it leaves the draw. The loop ends when one has
        // grown or none are left.
        ice.erase(ice.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// The marks 4, 3, 2 and 1 stand for the colour clear, bomb, column and row props of
// leftoverPropKind. The open-ended row test comes last, because it would also catch the larger
// sizes.
int EItemLogic::markForGroup(int size) const {
    if (size >= m_iTongCount) return 4;
    if (size == m_iBombCount) return 3;
    if (size == m_iShuCount) return 2;
    if (size >= m_iHengCount) return 1;
    return 0;
}

void EItemLogic::upCover() {
    // The groups of getEliminateItems (ordinary, unlocked pieces of one kind up to 7, joined
    // through their four sides) after DelRepeat, found by one flood fill over plain cells.
    Cells cells;
    readCells(cells);
    constexpr int kCells = kRows * kColumns;
    bool visited[kCells] = {};
    int group[kCells];
    for (int start = 0; start < kCells; ++start) {
        if (visited[start]) continue;
        const Cell& first = cells[start / kColumns][start % kColumns];
        if (!first.star || first.locked) continue;
        int kind = first.kind;
        if (kind > Star_Colour7) {
            // Alone in its group; DelRepeat drops blocks, food and fruit still to be hit.
            if (kind == Star_Block || isFoodKind(kind)) continue;
            if (isFruitKind(kind) && first.star->getDelNum() != 0) continue;
            first.star->setcoverType(markForGroup(1));
            continue;
        }
        int size = 0;
        // The array is both the queue and the result: next walks it while size grows. A cell is
        // marked visited when it is queued, so it enters once and kCells entries are enough.
        group[size++] = start;
        visited[start] = true;
        for (int next = 0; next < size; ++next) {
            int column = group[next] % kColumns;
            int row = group[next] / kColumns;
            for (const auto& offset : board::kUpRightDownLeft) {
                int c = column + offset[0];
                int r = row + offset[1];
                if (!inBoard(c, r)) continue;
                // Cells are numbered row by row, so column 2 of row 1 is kColumns + 2; the
                // division and remainder above undo this.
                int index = r * kColumns + c;
                const Cell& cell = cells[r][c];
                if (visited[index] || !cell.star || cell.locked || cell.kind != kind) continue;
                visited[index] = true;
                group[size++] = index;
            }
        }
        if (kind == Star_Hole) continue;  // DelRepeat drops holes
        // A small group gets 0, which clears a mark left from an earlier board.
        int mark = markForGroup(size);
        for (int i = 0; i < size; ++i)
            cells[group[i] / kColumns][group[i] % kColumns].star->setcoverType(mark);
    }
}
