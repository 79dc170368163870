// The end bonus of a won level: which pieces become props, and the firing order of the props.
#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemProp.h"
#include "board/EItemStar.h"
#include "data/EGameData.h"

// Spreads the steps left over the colour pieces, then numbers the props so that they fire one
// after another. endChangeType fills m_vecEndPieces and posts a notice; while that list holds
// pieces, a further call does nothing. endLogic restarts m_fFireOrder at 0, whereas endFire on its
// own counts on from the last number.
void EItemLogic::endChangeType() {
    int steps = EGameData::getInstance()->getStep();
    if (steps <= 0 || !m_vecEndPieces.empty()) return;

    int counts[7];
    int pieces = colourCounts(counts);
    // The remainder is skipped first, then evenly spaced pieces are taken: 50 pieces and 8 steps
    // skip 2, then take one and skip 5 in turn, which picks exactly 8.
    int skip = pieces % steps;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            EItemStar* piece = asStar(itemAt(column, row));
            if (!piece || !isColour(piece->getKind())) continue;
            if (skip > 0) {
                --skip;
            } else {
                m_vecEndPieces.push_back(piece);
                skip = pieces / steps - 1;
            }
        }
    }
    notifyScreen(notice::kUseSuccessStep);
}

void EItemLogic::endLogic() {
    m_fFireOrder = 0;
    endFire();
}

void EItemLogic::endFire() {
    m_fFireOrder += m_fEndDelay;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            // The screen fires the prop from inside the post, which may take it off the grid.
            platform::RefPtr<EItemProp> prop = asProp(itemAt(column, row));
            if (!prop) continue;
            int kind = prop->getKind();
            if (kind >= Prop_Tong1 && kind <= Prop_Tong6) {
                bool nextToProp = false;
                for (const auto& offset : board::kUpLeftRightDown) {
                    if (asProp(itemAt(column + offset[0], row + offset[1]))) nextToProp = true;
                }
                if (nextToProp) {
                    int counts[7];
                    colourCounts(counts);
                    // Makes room for the pieces of its colour: after order 2, a colour with 9
                    // pieces puts this prop at 2 + 9 + 1 = 12.
                    m_fFireOrder += static_cast<float>(counts[kind - 3]);
                }
            }
            m_fFireOrder += 1;
            prop->setTime(static_cast<int>(m_fFireOrder));
            notifyScreen(notice::kEndSuccess, prop.get());
        }
    }
    // The delay counts for one pass only.
    m_fEndDelay = 0;
    notifyScreen(notice::kEndDrop);
}
