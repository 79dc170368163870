// Props: creation, single activations and the combinations of two adjacent props.
//
// An activation only lists what must go; touch then deduplicates, scores and removes it. A
// prop reached by a row, column, square or cross area is activated in turn (its own area
// follows it in the list); an item already listed is never listed or activated again, which
// is what ends a chain. Prop areas have no neighbour effects.
#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemProp.h"
#include "board/EItemStar.h"
#include "board/Earray2.h"

using platform::Vec2;

namespace {

bool isLine(int kind) { return kind == Prop_Heng || kind == Prop_Shu; }
bool isBomb(int kind) { return kind == Prop_Bomb; }
// Relies on the six kinds being consecutive; kind - 3 is the colour that the prop clears.
bool isColourClear(int kind) { return kind >= Prop_Tong1 && kind <= Prop_Tong6; }

}  // namespace

// Returns null if the prop cannot be created. Position and grid cell are set before showNewProp,
// because its slide reads the position and its notice hands the prop to the screen.
EItemProp* EItemLogic::createPointProp(int column, int row, int kind) {
    endFlash();
    EItemProp* prop = EItemProp::create(kind);
    if (!prop) return nullptr;  // the factory has reported it
    Vec2 position = getItemPosition(column, row);
    prop->setLocalZOrder(board::kPieceZ);
    prop->getEItemBaseLogic()->setTilePosition(Vec2(column, row));
    prop->getEItemBaseLogic()->setTargetPosition(position);
    prop->setPosition(position);
    m_pGrid->addObject(prop, Vec2(column, row));
    showNewProp(prop, kind);
    return prop;
}

// Cells with no item add nothing, so the areas may run past the edge without checking. With
// activateProps false a prop is listed like a plain piece and does not fire.
void EItemLogic::addAreaCell(int column, int row, EItemList& list, bool activateProps) {
    EItemBase* item = itemAt(column, row);
    if (!item || contains(list, item)) return;
    if (activateProps && asProp(item)) {
        propTouch(item, list);
    } else {
        list.push_back(item);
    }
}

// A prop of a kind not handled here is not listed at all, so it survives the area that reached it.
void EItemLogic::propTouch(EItemBase* prop, EItemList& list) {
    if (!asProp(prop)) return;
    int kind = prop->getKind();
    if (kind == Prop_Heng) {
        hengTouch2(prop, list);
    } else if (kind == Prop_Shu) {
        shuTouch2(prop, list);
    } else if (kind == Prop_Bomb) {
        bombTouch(prop, list);
    } else if (isColourClear(kind)) {
        tongTouch(prop, list);
    }
}

void EItemLogic::hengTouch2(EItemBase* prop, EItemList& list) {
    int p = columnOf(prop);
    int q = rowOf(prop);
    list.push_back(prop);
    // Works outwards so that near cells come first in the list: from column 3 the order is 2, 4,
    // 1, 5, 0, 6 and so on. A prop on the way puts its whole area in between.
    for (int d = 1; d <= 8; ++d) {
        addAreaCell(p - d, q, list, true);
        addAreaCell(p + d, q, list, true);
    }
}

void EItemLogic::shuTouch2(EItemBase* prop, EItemList& list) {
    int p = columnOf(prop);
    int q = rowOf(prop);
    list.push_back(prop);
    for (int d = 1; d <= 8; ++d) {
        addAreaCell(p, q - d, list, true);
        addAreaCell(p, q + d, list, true);
    }
}

void EItemLogic::bombTouch(EItemBase* prop, EItemList& list) {
    int p = columnOf(prop);
    int q = rowOf(prop);
    list.push_back(prop);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) addAreaCell(p + dx, q + dy, list, true);
        }
    }
}

void EItemLogic::tongTouch(EItemBase* prop, EItemList& list) {
    int colour = prop->getKind() - 3;
    list.push_back(prop);
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            EItemStar* piece = asStar(itemAt(column, row));
            // Only star pieces of the colour are taken, so a colour clear fired alone sets off no
            // other prop.
            if (piece && piece->getKind() == colour && !contains(list, piece)) list.push_back(piece);
        }
    }
}

void EItemLogic::propTouchOtherForm(EItemBase* tapped, EItemList& list, EItemBase* other) {
    tapped->setLocalZOrder(tapped->getLocalZOrder() + 1);
    other->setLocalZOrder(other->getLocalZOrder() + 1);
    // The tapped prop must come first: in a combo mode touch removes only the front of the list.
    // Listing both before the area is walked also keeps either from firing on its own.
    list.push_back(tapped);
    list.push_back(other);
    m_vecComboTargets.clear();

    int h = tapped->getKind();
    int g = other->getKind();
    if (isLine(h) && isLine(g)) {
        HengShuTouch(tapped, list);
    } else if ((isLine(h) && isBomb(g)) || (isBomb(h) && isLine(g))) {
        HengShuBombTouch(tapped, list);
    } else if (isBomb(h) && isBomb(g)) {
        bigbombTouch(tapped, list);
    } else if (isColourClear(h) && isColourClear(g)) {
        TongTongTouch(tapped, list);
    } else if (isLine(h) && isColourClear(g)) {
        HengTongTouch(other, list, g);
        // A mode other than 0 tells touch to leave the targets to the screen.
        m_iComboMode = 1;
    } else if (isColourClear(h) && isLine(g)) {
        HengTongTouch(tapped, list, h);
        m_iComboMode = 1;
    } else if (isBomb(h) && isColourClear(g)) {
        TongBombTouch(other, list);
        m_iComboMode = 3;
    } else if (isColourClear(h) && isBomb(g)) {
        TongBombTouch(tapped, list);
        m_iComboMode = 3;
    }
}

void EItemLogic::HengShuTouch(EItemBase* tapped, EItemList& list) {
    int p = columnOf(tapped);
    int q = rowOf(tapped);
    // The row and column cross at the tapped cell, whichever way the two props point.
    for (int column = 0; column < kColumns; ++column) {
        if (column != p) addAreaCell(column, q, list, true);
    }
    for (int row = 0; row < kRows; ++row) {
        if (row != q) addAreaCell(p, row, list, true);
    }
}

void EItemLogic::HengShuBombTouch(EItemBase* tapped, EItemList& list) {
    int p = columnOf(tapped);
    int q = rowOf(tapped);
    // Covers three full rows and three full columns. Cells that the arms share near the centre are
    // offered more than once, and addAreaCell drops the repeats.
    for (int d = 0; d <= 8; ++d) {
        for (int dy = -1; dy <= 1; ++dy) {
            addAreaCell(p + d, q + dy, list, true);
            addAreaCell(p - d, q + dy, list, true);
        }
        for (int dx = -1; dx <= 1; ++dx) {
            addAreaCell(p + dx, q + d, list, true);
            addAreaCell(p + dx, q - d, list, true);
        }
    }
}

void EItemLogic::bigbombTouch(EItemBase* tapped, EItemList& list) {
    int p = columnOf(tapped);
    int q = rowOf(tapped);
    // Reaches two cells each way, a 5 × 5 square with 24 cells around the tapped one.
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            if (dx != 0 || dy != 0) addAreaCell(p + dx, q + dy, list, true);
        }
    }
}

void EItemLogic::TongTongTouch(EItemBase* /*tapped*/, EItemList& list) {
    for (int column = 0; column < kColumns; ++column) {
        // Nothing is activated, as the whole board is listed anyway. DelRepeat later takes out
        // what must stay, such as blocks and food.
        for (int row = 0; row < kRows; ++row) addAreaCell(column, row, list, false);
    }
}

// Adds nothing to the list; the pieces of the colour are only remembered, together with the prop
// that chose them.
void EItemLogic::HengTongTouch(EItemBase* colourProp, EItemList& /*list*/, int kind) {
    m_pComboTong = colourProp;
    int colour = kind - 3;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            EItemStar* piece = asStar(itemAt(column, row));
            if (piece && piece->getKind() == colour) m_vecComboTargets.push_back(piece);
        }
    }
}

void EItemLogic::TongBombTouch(EItemBase* colourProp, EItemList& list) {
    // The targets are the same as for a line; only the mode set by the caller differs.
    HengTongTouch(colourProp, list, colourProp->getKind());
}
