// One tap on the board: the group, the neighbour effects, the leftover prop, points, step.
#include <cstdint>

#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemProp.h"
#include "board/EItemStar.h"
#include "board/Earray2.h"
#include "board/iFormula.h"
#include "data/EGameData.h"
#include "platform/base/Assert.h"

using platform::Vec2;

namespace {

// Offsets from a fruit part to the four parts of its 2 × 2 fruit, by part (1001 … 1004).
const int kFruitOffsets[4][4][2] = {
    {{0, 0}, {0, 1}, {1, 0}, {1, 1}},
    {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}},
    {{0, 0}, {0, -1}, {1, -1}, {1, 0}},
    {{0, 0}, {-1, -1}, {0, -1}, {-1, 0}},
};

// The items a list has shown so far, for lists of a move's size: an open-addressed table on the
// stack instead of a search of everything kept (quadratic on a one-colour board).
class SeenItems {
public:
    static constexpr std::size_t kMaxItems = 128;
    // Whether `item` was seen before; remembers it.
    bool insert(const EItemBase* item) {
        // The product's top 8 bits give a slot from 0 to 255, which is why kSlots has to be 256.
        // The shift by 4 drops address bits that alignment tends to leave equal.
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(item) >> 4) * 0x9E3779B97F4A7C15ull >> 56;
        // A null slot is a free one. With at most 128 items in 256 slots there is always one left
        // to end the search.
        while (m_slots[slot]) {
            if (m_slots[slot] == item) return true;
            slot = (slot + 1) % kSlots;
        }
        m_slots[slot] = item;
        return false;
    }

private:
    static constexpr std::size_t kSlots = 256;
    const EItemBase* m_slots[kSlots] = {};
};

}  // namespace

// Plays one move from tap to score. A negative itemKind is a plain tap, anything else a player's
// item. The items to remove are collected in list, cleaned by DelRepeat, counted, and only then
// taken off the grid, so a void move can still return with the grid unchanged. count is added to,
// not reset, so the caller has to pass 0.
void EItemLogic::touch(const Vec2& position, EItemList& list, int& count, int& itemKind, int value) {
    m_iIdleTime = 0;
    m_iComboMode = 0;

    int column = 0;
    int row = 0;
    if (!board::cellAt(position, column, row)) return;

    // The move keeps the tapped item alive even when a new prop takes its cell.
    platform::RefPtr<EItemBase> tapped = itemAt(column, row);
    if (!tapped) return;

    bool usingItem = itemKind >= 0;
    if (!usingItem) {
        if (EItemProp* prop = asProp(tapped.get())) {
            EItemBase* partner = nullptr;
            for (const auto& offset : board::kUpLeftRightDown) {
                // The first prop found in this order becomes the partner; further props next to
                // the tapped one are not part of the pair.
                partner = asProp(itemAt(column + offset[0], row + offset[1]));
                if (partner) break;
            }
            if (partner) {
                propTouchOtherForm(prop, list, partner);
            } else {
                propTouch(prop, list);
            }
        } else if (asStar(tapped.get()) && tapped->getKind() > Star_Colour7) {
            return;  // blockers, fruit and food cannot be tapped
        } else {
            getEliminateItems(Vec2(column, row), list, true);
        }
    } else {
        useItemLogic(Vec2(column, row), list, itemKind, value);
    }

    DelRepeat(list);
    endFlash();

    for (const auto& item : list) {
        int kind = item->getKind();
        // Only colour pieces make up the group size. Four pieces that break two ice give count 4,
        // which decides the prop, but the score is taken from all 6 listed items.
        if (isColour(kind)) ++count;
        if (kind == Star_Ice) notifyScreen(notice::kChangeIce);
    }

    m_vecHitFruit.clear();
    // Fruit was only noted while the group was filled, since the size was not known yet. A lone
    // piece tapped beside it must not cost it a hit.
    if (count > 1) {
        for (const auto& part : m_vecFruitToCount) {
            EItemStar* piece = asStar(part.get());
            if (!piece) continue;
            piece->setDelNum(piece->getDelNum() - 1);
            // A part with no hits left joins the list here, after DelRepeat has run.
            if (piece->getDelNum() < 1) list.push_back(part);
        }
    }
    // Emptied for a void move too, or its fruit would be counted down by the next one.
    m_vecFruitToCount.clear();

    bool voidMove = (count <= 1 && !usingItem) || list.empty();
    // A tapped prop counts as a move even if it hits no colour piece; it is listed first and
    // DelRepeat keeps the order. The recolour item lists nothing, so it ends here without points.
    if (voidMove && !(!list.empty() && asProp(list.front().get()))) return;

    if (!asProp(tapped.get()) && !usingItem) {
        int kind = leftoverPropKind(count, tapped->getKind());
        if (kind > 0) createPointProp(column, row, kind);
    }

    if (m_iComboMode != 0) {
        // The screen converts the colour's pieces and fires them; only the tapped prop goes now.
        m_pGrid->removeObject(list.front().get());
    } else {
        // Every listed item stands in the cell its logic names, or in none.
        for (const auto& item : list)
            m_pGrid->removeObject(item.get(), columnOf(item.get()), rowOf(item.get()));
        int points = iFormula::getInstance()->getScore(static_cast<int>(list.size()));
        EGameData* data = EGameData::getInstance();
        data->setRunScore(data->getRunScore() + points);
        postScoreLabel(list.front().get(), points);
    }

    // Player's items cost no step, and neither does a move made while paused.
    if (!usingItem && !m_bPause) {
        EGameData* data = EGameData::getInstance();
        data->setRunSteps(data->getRunSteps() + 1);
        notifyScreen(notice::kStepRefresh);
    }
}

int EItemLogic::leftoverPropKind(int count, int tappedKind) const {
    // A colour plus 3 is the kind of its colour clear, and tongTouch subtracts 3 again: colour 2
    // gives kind 5, which clears colour 2. A result of 0 means no prop.
    if (count >= m_iTongCount) return tappedKind + 3;
    if (count == m_iBombCount) return Prop_Bomb;
    if (count == m_iShuCount) return Prop_Shu;
    if (count >= m_iHengCount && count < m_iShuCount) return Prop_Heng;
    return 0;
}

// Appends to the list, which need not be empty: its items are marked first, so the fill does not
// walk into them. The result can hold repeats and needs DelRepeat.
void EItemLogic::getEliminateItems(const Vec2& cell, EItemList& list, bool withNeighbours) {
    Listed listed;
    markListed(list, listed);
    fillGroup(cell, list, withNeighbours, listed);
}

void EItemLogic::markListed(const EItemList& list, Listed& listed) const {
    for (const auto& entry : list) {
        EItemBase* item = entry.get();
        if (!item) continue;
        // The usual case, answered without a search of the grid.
        if (item->getEItemBaseLogic() && itemAt(columnOf(item), rowOf(item)) == item) {
            listed.cells[rowOf(item)][columnOf(item)] = true;
            continue;
        }
        // Not where its logic says (or off the board): wherever the grid holds it.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (itemAt(c, r) == item) listed.cells[r][c] = true;
    }
}

void EItemLogic::fillGroup(const Vec2& cell, EItemList& list, bool withNeighbours, Listed& listed) {
    EItemStar* piece = asStar(itemAt(cell));
    // isSameItem does not look at locks, so a locked neighbour can become a candidate; it is
    // turned away here.
    if (!piece || piece->getEItemBaseLogic()->getLocked()) return;
    // Runs before the piece itself is listed, so broken ice or wood can stand ahead of it in the
    // list.
    if (withNeighbours && piece->getKind() <= Star_Colour6) breakNeighbours(piece, list, listed);

    int column = static_cast<int>(cell.x);
    int row = static_cast<int>(cell.y);
    EItemStar* candidates[4];
    int candidateCount = 0;
    for (const auto& offset : board::kUpRightDownLeft) {
        int c = column + offset[0];
        int r = row + offset[1];
        if (!inBoard(c, r)) continue;
        EItemStar* same = isSameItem(piece, Vec2(c, r));
        // All candidates are chosen before the first is followed, so an earlier branch may reach a
        // later one. A 2 × 2 block gives five entries: the fourth piece is listed through the
        // third, then once more from the start.
        if (same && !listed.cells[r][c]) candidates[candidateCount++] = same;
    }
    list.push_back(piece);
    listed.cells[row][column] = true;
    for (int i = 0; i < candidateCount; ++i) {
        fillGroup(candidates[i]->getEItemBaseLogic()->getTilePosition(), list, withNeighbours, listed);
    }
}

EItemStar* EItemLogic::isSameItem(EItemBase* piece, const Vec2& cell) {
    if (!piece) {
        PLATFORM_REPORT("EItemLogic::isSameItem error");
        return nullptr;
    }
    EItemStar* item = asStar(itemAt(cell));
    if (!item) return nullptr;
    int kind = piece->getKind();
    // Kinds above Star_Colour7 never join, so two ice pieces side by side are no group.
    if (kind > Star_Colour7 || kind != item->getKind()) return nullptr;
    if (item->getEItemBaseLogic()->getTilePosition() == piece->getEItemBaseLogic()->getTilePosition()) {
        return nullptr;
    }
    return item;
}

// Breaks the neighbours of a single item without filling a group, and does nothing when on is
// false.
void EItemLogic::addDelItem(EItemBase* item, EItemList& list, bool on) {
    if (!on) return;
    Listed listed;
    markListed(list, listed);
    breakNeighbours(item, list, listed);
}

void EItemLogic::breakNeighbours(EItemBase* item, EItemList& list, Listed& listed) {
    if (!item || item->getKind() <= 0) return;
    int column = columnOf(item);
    int row = rowOf(item);
    for (const auto& offset : board::kUpLeftRightDown) {
        int c = column + offset[0];
        int r = row + offset[1];
        EItemBase* neighbour = itemAt(c, r);
        if (!neighbour) continue;
        int kind = neighbour->getKind();
        bool breakable = asStar(neighbour) && (kind == Star_Ice || kind == Star_Clod || kind == Star_Wood);
        // The cell flag keeps ice that touches two pieces of the group from being listed twice.
        if (breakable && !listed.cells[r][c]) {
            list.push_back(neighbour);
            listed.cells[r][c] = true;
            if (kind == Star_Ice) notifyScreen(notice::kChangeIce);
        } else if (!breakable && !contains(m_vecHitFruit, neighbour) && kind >= Star_Fruit1 &&
                   kind <= Star_Fruit4) {
            // Part 1003 at column 4, row 5 uses the third line of the table: (4, 5), (4, 4), (5,
            // 4) and (5, 5).
            DelNum(neighbour, kFruitOffsets[kind - Star_Fruit1], list);
        }
    }
}

// Lowers no count itself. It queues the parts for touch and enters them in m_vecHitFruit, so a
// fruit loses one hit per move however many pieces touch it.
void EItemLogic::DelNum(EItemBase* part, const int (&offsets)[4][2], EItemList& /*list*/) {
    int column = columnOf(part);
    int row = rowOf(part);
    for (const auto& offset : offsets) {
        EItemStar* piece = asStar(itemAt(column + offset[0], row + offset[1]));
        // Only fruit parts count down: a fruit laid out incompletely must not drag a
        // neighbouring piece off the board with it.
        if (!piece || !isFruitKind(piece->getKind())) continue;
        m_vecHitFruit.push_back(piece);
        m_vecFruitToCount.push_back(piece);
    }
}

void EItemLogic::DelRepeat(EItemList& list) {
    // In place: the kept items move to the front in their order, the rest go at the end.
    const bool small = list.size() <= SeenItems::kMaxItems;
    // Used only for lists that fit; a longer one is compared with the entries kept so far.
    SeenItems seen;
    std::size_t kept = 0;
    for (std::size_t read = 0; read < list.size(); ++read) {
        EItemBase* item = list[read].get();
        bool repeat = false;
        if (small) {
            repeat = seen.insert(item);
        } else {
            for (std::size_t k = 0; k < kept && !repeat; ++k) repeat = list[k].get() == item;
        }
        if (repeat) continue;
        // Entries must not be null, as the kind is read directly.
        int kind = item->getKind();
        if (kind == Star_Hole) continue;
        if (EItemStar* piece = asStar(item)) {
            if (kind == Star_Block || isFoodKind(kind)) continue;
            // Fruit with hits left stays on the board, even when a prop or a player's item has
            // listed it.
            if (isFruitKind(kind) && piece->getDelNum() != 0) continue;
        }
        // From A, A, B the B moves to slot 1 and the list is cut to two. Skipping equal indexes
        // avoids moving an entry onto itself.
        if (kept != read) list[kept] = std::move(list[read]);
        ++kept;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}
