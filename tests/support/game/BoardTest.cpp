/*
 * Carries a test from a table of cell codes to a running set of rules and back to plain values it
 * can compare. A BoardLayout becomes text rows, build() loads them as a level and creates the
 * rules on it, and tap() and updateFrames() drive those rules directly, without a scene. Meanwhile
 * the NotificationLog collects what the rules post. The lookups by cell and tap() need a board, so
 * build() comes first.
 */
#include "support/game/BoardTest.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameSingletons.h"
#include "base/Notices.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemStar.h"
#include "board/Earray2.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "platform/app/NotificationCenter.h"

namespace testing_support {

namespace {

// The log observes only these names. A notice missing from the list is never recorded, and count()
// gives 0 for it however often it is posted.
const char* const kRuleNotices[] = {
    notice::kChangeIce,      notice::kShowScore,    notice::kStepRefresh,   notice::kProp,
    notice::kAddChild,       notice::kStarReset,    notice::kTipsBegin,     notice::kTipsEnd,
    notice::kBoardRefresh,   notice::kChangeMascot, notice::kUseChangeItem, notice::kSuccess,
    notice::kUseSuccessStep, notice::kEndSuccess,   notice::kEndDrop,
};

}  // namespace

BoardLayout::BoardLayout() {
    for (int row = 0; row < 9; ++row) {
        // One column adds 1 and one row adds 2, modulo 3, so cells sharing a side differ: (0, 0)
        // holds 4, (1, 0) holds 5 and (0, 1) holds 6. Diagonal cells can match, as (0, 0) and (1,
        // 1) both hold 4.
        for (int column = 0; column < 9; ++column) m_cells[row][column] = (column + 2 * row) % 3 + 4;
    }
}

BoardLayout BoardLayout::filled(int code) {
    BoardLayout layout;
    for (auto& row : layout.m_cells) std::fill(std::begin(row), std::end(row), code);
    return layout;
}

BoardLayout& BoardLayout::set(int column, int row, int code) {
    // Column comes first in the call but row first in the array. Neither is checked: both must be
    // 0 to 8.
    m_cells[row][column] = code;
    return *this;
}

BoardLayout& BoardLayout::set(const Cells& cells, int code) {
    for (const Cell& cell : cells) set(cell.first, cell.second, code);
    return *this;
}

LevelRows BoardLayout::rows() const {
    LevelRows rows;
    for (const auto& row : m_cells) {
        std::string text;
        // The comma goes before each code but the first, so row 0 of the default board reads
        // "4,5,6,4,5,6,4,5,6".
        for (int column = 0; column < 9; ++column) text += (column ? "," : "") + std::to_string(row[column]);
        rows.push_back(text);
    }
    return rows;
}

NotificationLog::NotificationLog() {
    for (const char* name : kRuleNotices) {
        std::string copy = name;
        // The callback keeps this log's address, which is why the log cannot be copied and must
        // unregister before it goes.
        platform::NotificationCenter::getInstance().addObserver(this, copy,
                                                                [this, copy](platform::Ref* object) {
                                                                    m_entries.push_back({copy, object});
                                                                });
    }
}

NotificationLog::~NotificationLog() { platform::NotificationCenter::getInstance().removeAllObservers(this); }

int NotificationLog::count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; }));
}

std::vector<platform::Ref*> NotificationLog::objects(const std::string& name) const {
    std::vector<platform::Ref*> result;
    for (const Entry& e : m_entries) {
        // The caller gets plain pointers: the log's entries hold the references, so use them
        // before clear() or the end of the log.
        if (e.name == name) result.push_back(e.object.get());
    }
    return result;
}

std::vector<std::string> NotificationLog::names(const std::vector<std::string>& filter) const {
    std::vector<std::string> result;
    for (const Entry& e : m_entries) {
        if (filter.empty() || std::find(filter.begin(), filter.end(), e.name) != filter.end()) {
            result.push_back(e.name);
        }
    }
    return result;
}

void BoardTest::SetUp() {
    TestLevelFixture::SetUp();
    m_notices = std::make_unique<NotificationLog>();
}

void BoardTest::TearDown() {
    // The log goes first, which ends its observing and drops the objects it kept, so that they do
    // not outlast the board.
    m_notices.reset();
    m_logic.reset();
    // The board and its pieces go while the director they scheduled with still runs.
    platform::AutoreleasePool::instance().clear();
    TestLevelFixture::TearDown();
}

EItemLogic& BoardTest::build(const BoardLayout& layout, const LevelKeys& keys, long seed) {
    // A table of boards in one test: the previous board goes completely, observers included.
    m_logic.reset();
    // Dropping the fixture's reference is not enough while the autorelease pool may still hold
    // one.
    platform::AutoreleasePool::instance().clear();
    // The level has to be loaded before the rules are created, as they are built from its data.
    loadLevel(layout.rows(), keys);
    m_logic = EItemLogic::create();
    m_logic->setOpeningAnim(false);
    m_notices->clear();
    audio().clear();
    // Seeded last, so however many numbers the building drew, the same seed gives the test the
    // same sequence from here on.
    srand48(seed);
    return *m_logic;
}

EItemBase* BoardTest::item(int column, int row) const {
    return static_cast<EItemBase*>(m_logic->getGrid()->find(column, row));
}

// Null for an empty cell and also for a piece of another type.
EItemStar* BoardTest::star(int column, int row) const { return dynamic_cast<EItemStar*>(item(column, row)); }

int BoardTest::kind(int column, int row) const {
    EItemBase* found = item(column, row);
    return found ? found->getKind() : -1;
}

Move BoardTest::tap(int column, int row, int itemKind) {
    // Each tap starts from a fresh Move, so nothing carries over from the one before.
    Move move;
    move.itemKind = itemKind;
    m_logic->touch(m_logic->getItemPosition(column, row), move.list, move.count, move.itemKind, 0);
    return move;
}

void BoardTest::updateFrames(int frames, float seconds) {
    // Only the rules' own update runs; the director is not stepped. Ten frames of the default
    // length pass 0.16 s to the rules.
    for (int i = 0; i < frames; ++i) m_logic->update(seconds);
}

Cell BoardTest::cellOf(const EItemBase* item) {
    // The item must not be null. Its tile position is cut to whole numbers.
    platform::Vec2 tile = item->getEItemBaseLogic()->getTilePosition();
    return {static_cast<int>(tile.x), static_cast<int>(tile.y)};
}

Cells BoardTest::cellsOf(const EItemList& list) {
    Cells cells;
    for (const auto& item : list) cells.push_back(cellOf(item.get()));
    return cells;
}

std::vector<int> BoardTest::kindsOf(const EItemList& list) {
    std::vector<int> kinds;
    for (const auto& item : list) kinds.push_back(item->getKind());
    return kinds;
}

}  // namespace testing_support
