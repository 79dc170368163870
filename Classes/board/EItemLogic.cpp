#include "board/EItemLogic.h"

#include <cstdlib>

#include "base/ECreate.h"
#include "base/Notices.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "board/EItemStar.h"
#include "board/Earray2.h"
#include "data/EGameData.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Clock.h"

using platform::Vec2;

bool EItemLogic::s_bSortHighestFirst = false;

EItemLogic* EItemLogic::create() {
    return eCreate<EItemLogic>("EItemLogic", "create", [](EItemLogic* logic) { return logic->init(); });
}

EItemLogic::EItemLogic() : m_pGrid(EArray2::create(kColumns, kRows)) {}

EItemLogic::~EItemLogic() {
    // No frame or notification may reach the rules once they are gone, whatever the screen did.
    platform::Director::getInstance().getScheduler().unscheduleUpdate(this);
    platform::NotificationCenter::getInstance().removeObserver(this, notice::kRandIce);
}

bool EItemLogic::init() {
    // Seeding comes before initItems, which already draws random kinds for unset cells.
    srand48(platform::Clock::seconds());
    initItems();
    platform::NotificationCenter::getInstance().addObserver(
        this, notice::kRandIce, [this](platform::Ref* object) { AddIce(object); });
    return true;
}

void EItemLogic::initItems() {
    EGameData* data = EGameData::getInstance();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // A reference, so a kind drawn below is written back and the settings table then holds
            // the board as dealt. The table is indexed row first, while cells are passed as
            // (column, row).
            int& code = data->m_iSetting[row][column];
            EItemBase* item = nullptr;
            if (data->m_bNoSetting || code == -1) {
                code = getItemType();
                item = EItemStar::create(code);
            } else if (code >= kPropPictureKindBase) {
                // The remainder takes the picture base off the code and leaves the prop kind.
                item = EItemProp::create(code % kPropPictureKindBase);
            } else {
                item = EItemStar::create(code);
            }
            if (!item) continue;  // the factory has reported it
            item->setLocalZOrder(board::kPieceZ);
            item->getEItemBaseLogic()->setTilePosition(Vec2(column, row));
            item->getEItemBaseLogic()->setTargetPosition(getItemPosition(column, row));
            m_pGrid->addObject(item, Vec2(column, row));
        }
    }
}

EItemBase* EItemLogic::getItem(int column, int row) const {
    return dynamic_cast<EItemBase*>(m_pGrid->find(column, row));
}

Vec2 EItemLogic::getItemPosition(int column, int row) const { return board::cellCentre(column, row); }

Vec2 EItemLogic::getItemPosition(const Vec2& cell) const {
    return getItemPosition(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

// Walks the weights with one draw from 1 to 99. With weights 20 and 30 first, a draw of 45 leaves
// 25 after the first and -5 after the second, so kind 2 is chosen.
int EItemLogic::getItemType() const {
    const int32_t* weights = EGameData::getInstance()->m_iProbability;
    long a = lrand48() % 99 + 1;
    for (int kind = Star_Colour1; kind <= Star_Colour6; ++kind) {
        a -= weights[kind];
        if (a <= 0) return kind;
    }
    // Reached when the weights add up to less than the draw: a total of 90 and a draw of 95 end
    // here.
    return Star_Colour6;
}

// Either cell may be empty, which is how drop moves a piece down. Target positions are left alone,
// so the caller sets them for the slide.
void EItemLogic::swapItem(const Vec2& cell1, const Vec2& cell2) {
    EItemBase* first = itemAt(cell1);
    EItemBase* second = itemAt(cell2);
    if (first) first->getEItemBaseLogic()->setTilePosition(cell2);
    if (second) second->getEItemBaseLogic()->setTilePosition(cell1);
    m_pGrid->swap(cell1, cell2);
}

void EItemLogic::removeFromArray(EItemBase* item) { m_pGrid->removeObject(item); }

void EItemLogic::schedulerUpdate() {
    platform::Director::getInstance().getScheduler().scheduleUpdate(this, 0, false,
                                                                    [this](float dt) { update(dt); });
}

void EItemLogic::unSchedulerUpdate() {
    platform::Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void EItemLogic::update(float seconds) {
    float milliseconds = seconds * 1000.0f;
    // The counters are whole milliseconds: each frame keeps only the integer part of the sum.
    m_iMarkTime = static_cast<int>(m_iMarkTime + milliseconds);
    // Dropped fractions stretch the interval: frames of 16.7 ms count as 16, so the marks are
    // redone after 32 frames, about 534 ms.
    if (m_iMarkTime > 500) {
        upCover();
        m_iMarkTime = 0;
    }
    // The marks above keep refreshing during a pause or the opening; the idle counter stands
    // still.
    if (m_bPause || m_bOpeningAnim) return;

    if (gameLocked()) resetGame();

    m_iIdleTime = static_cast<int>(m_iIdleTime + milliseconds);
    if (m_iIdleTime > 3000 && !m_bHintShown) {
        notifyScreen(notice::kChangeMascot);
        beginFlash();
    }

    // One target with a count left clears the flag; an empty target map counts as done.
    m_bTargetsDone = true;
    for (const auto& target : EGameData::getInstance()->m_mapTarget) {
        if (target.second > 0) m_bTargetsDone = false;
    }
    // Sent on every frame that gets this far, not just when the state changes.
    notifyScreen(m_bTargetsDone ? notice::kSuccess : notice::kStepRefresh);
}

// --- helpers shared by the concerns

EItemStar* EItemLogic::asStar(EItemBase* item) {
    // The logic object's type decides before the item's class is asked.
    if (!item || item->getEItemBaseLogic()->getType() != ItemType_Star) return nullptr;
    return item->asStar();
}

int EItemLogic::columnOf(EItemBase* item) {
    return static_cast<int>(item->getEItemBaseLogic()->getTilePosition().x);
}

int EItemLogic::rowOf(EItemBase* item) {
    return static_cast<int>(item->getEItemBaseLogic()->getTilePosition().y);
}

EItemProp* EItemLogic::asProp(EItemBase* item) {
    if (!item || item->getEItemBaseLogic()->getType() != ItemType_Prop) return nullptr;
    return item->asProp();
}

bool EItemLogic::contains(const EItemList& list, const EItemBase* item) {
    for (const auto& entry : list) {
        if (entry.get() == item) return true;
    }
    return false;
}

void EItemLogic::readCells(Cells& cells) const {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            Cell& cell = cells[row][column];
            // Plain pointers without a reference: the cells are valid only until the board next
            // changes.
            cell.item = static_cast<EItemBase*>(m_pGrid->find(column, row));
            if (!cell.item) {
                // Resets the whole cell, since a reused array may still hold the star, kind and
                // lock of an earlier reading.
                cell = Cell();
                continue;
            }
            const EItemBaseLogic* state = cell.item->getEItemBaseLogic();
            cell.star = state->getType() == ItemType_Star ? cell.item->asStar() : nullptr;
            cell.kind = cell.item->getKind();
            cell.locked = state->getLocked();
        }
    }
}

// Counts are indexed by kind, so counts[0] stays 0. Two pieces of kind 1 and one of kind 3 give
// counts[1] = 2, counts[3] = 1 and a return of 3; props and blockers are left out.
int EItemLogic::colourCounts(int (&counts)[7]) const {
    int total = 0;
    for (int& count : counts) count = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            EItemStar* piece = asStar(itemAt(column, row));
            if (piece && isColour(piece->getKind())) {
                ++counts[piece->getKind()];
                ++total;
            }
        }
    }
    return total;
}
