#pragma once
// Boards for the rules' tests: a layout of 81 cell codes, the rules built on it through the
// level file, taps by cell, and a log of every notification the rules post.
//
//   BoardLayout layout;                  // no two equal neighbours: colours 4–6 only
//   layout.set(4, 4, 1).set(5, 4, 1);    // a group of two of colour 1
//   build(layout);
//   Move move = tap(4, 4);
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/EItemLogic.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "support/game/TestLevel.h"

class EItemStar;

namespace testing_support {

using Cell = std::pair<int, int>;  // (column, row)
using Cells = std::vector<Cell>;

class BoardLayout {
public:
    // A full board without a move: colours 4, 5 and 6 so that no two neighbours match, which
    // leaves colours 1–3 free for the groups a test places.
    BoardLayout();
    // Every cell holds `code`.
    static BoardLayout filled(int code);
    BoardLayout& set(int column, int row, int code);
    BoardLayout& set(const Cells& cells, int code);
    int at(int column, int row) const { return m_cells[row][column]; }
    LevelRows rows() const;

private:
    int m_cells[9][9];
};

// Every notification of the board rules, in the order posted, with its object kept alive.
class NotificationLog {
public:
    NotificationLog();
    ~NotificationLog();
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    int count(const std::string& name) const;
    std::vector<platform::Ref*> objects(const std::string& name) const;
    // Names in posting order, only those in `filter` when it is not empty.
    std::vector<std::string> names(const std::vector<std::string>& filter = {}) const;
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::string name;
        platform::RefPtr<platform::Ref> object;
    };
    std::vector<Entry> m_entries;
};

struct Move {
    EItemList list;
    int count = 0;
    int itemKind = EItemLogic::kNoItem;
};

class BoardTest : public TestLevelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the layout as level 0 (with `keys`), builds the rules on it, clears the opening
    // flag, forgets the notifications and sounds so far and seeds the generator with `seed`.
    EItemLogic& build(const BoardLayout& layout, const LevelKeys& keys = {}, long seed = 7);
    EItemLogic& logic() { return *m_logic; }
    NotificationLog& notices() { return *m_notices; }

    EItemBase* item(int column, int row) const;
    EItemStar* star(int column, int row) const;
    // Kind number of the cell's item, −1 when the cell is empty.
    int kind(int column, int row) const;
    // Taps the centre of a cell (through the screen position, as the level screen does).
    Move tap(int column, int row, int itemKind = EItemLogic::kNoItem);
    // Steps the rules' update `frames` times by `seconds`.
    void updateFrames(int frames, float seconds = 0.016f);

    static Cells cellsOf(const EItemList& list);
    static Cell cellOf(const EItemBase* item);
    static std::vector<int> kindsOf(const EItemList& list);

private:
    platform::LogCapture m_quiet{true};  // missing pictures of a board without a data pack
    platform::RefPtr<EItemLogic> m_logic;
    std::unique_ptr<NotificationLog> m_notices;
};

}  // namespace testing_support
