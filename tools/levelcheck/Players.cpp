#include "tools/levelcheck/Players.h"

#include <algorithm>

#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "board/EItemTypes.h"

namespace {

using levelcheck::Candidate;

constexpr int N = BoardView::kSize;
constexpr int kPropBase = 10000;
constexpr int kOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

bool inBoard(int c, int r) { return c >= 0 && c < N && r >= 0 && r < N; }
bool isColour(int kind) { return kind >= 1 && kind <= 6; }
bool isProp(int kind) { return kind > kPropBase; }
int propKind(int kind) { return kind - kPropBase; }
bool isBlocker(int kind) { return kind == Star_Ice || kind == Star_Clod || kind == Star_Wood; }

int open(const BoardView& b, int code) {
    auto found = b.targets.find(code);
    return found == b.targets.end() ? 0 : found->second;
}

// What clearing one cell is worth to the open targets (a blocker hit by a prop's area counts
// as broken, a colour piece of a target colour as collected, water as collected).
double cellValue(const BoardView& b, int c, int r) {
    const int kind = b.kind[r][c];
    double value = 0.1;
    if (isColour(kind) && open(b, kind) > 0) value += 3;
    if (isBlocker(kind) && open(b, kind) > 0) value += 4;
    if (isFruitKind(kind) && open(b, 1001) > 0) value += 2;
    if (b.water[r][c] && open(b, 13) > 0) value += 3;
    if (isColour(kind) && open(b, 3000) > 0 && kind != b.ignoredColour) value += 0.4;
    // A piece under food lets the food sink towards the bottom row.
    for (int above = r - 1; above >= 0; --above) {
        const int over = b.kind[above][c];
        if (isFoodKind(over) && open(b, over) > 0) {
            value += 3 + r;  // the nearer the bottom, the nearer the food is to being collected
            break;
        }
        if (over == 0 || isBlocker(over)) break;
    }
    return value;
}

void addCell(std::vector<std::pair<int, int>>& cells, bool (&seen)[N][N], int c, int r) {
    if (!inBoard(c, r) || seen[r][c]) return;
    seen[r][c] = true;
    cells.emplace_back(c, r);
}

// The cells a prop at (c, r) clears, with its neighbouring prop when there is one (the rules
// fire a pair together).
std::vector<std::pair<int, int>> propArea(const BoardView& b, int c, int r) {
    std::vector<std::pair<int, int>> cells;
    bool seen[N][N] = {};
    int kinds[2] = {propKind(b.kind[r][c]), 0};
    for (const auto& o : kOffsets) {
        int nc = c + o[0], nr = r + o[1];
        if (inBoard(nc, nr) && isProp(b.kind[nr][nc])) {
            kinds[1] = propKind(b.kind[nr][nc]);
            break;
        }
    }
    int radius = 0;  // lines reach this many rows/columns either side
    bool row = false, column = false, square = false;
    int squareRadius = 1;
    for (int k : kinds) {
        if (k == Prop_Heng) row = true;
        if (k == Prop_Shu) column = true;
        if (k == Prop_Bomb) {
            if (square) squareRadius = 2;
            square = true;
        }
    }
    if (kinds[1] != 0 && (row || column) && square) radius = 1, row = column = true;
    if (kinds[1] != 0 && (row || column) && !square) row = column = true;
    for (int d = -radius; d <= radius; ++d) {
        for (int i = 0; i < N; ++i) {
            if (row) addCell(cells, seen, i, r + d);
            if (column) addCell(cells, seen, c + d, i);
        }
    }
    if (square)
        for (int dr = -squareRadius; dr <= squareRadius; ++dr)
            for (int dc = -squareRadius; dc <= squareRadius; ++dc) addCell(cells, seen, c + dc, r + dr);
    const bool twoBuckets = kinds[0] >= Prop_Tong1 && kinds[1] >= Prop_Tong1;
    for (int k : kinds) {
        if (k < Prop_Tong1) continue;
        for (int rr = 0; rr < N; ++rr)
            for (int cc = 0; cc < N; ++cc)
                if (b.kind[rr][cc] == k - 3 || (twoBuckets && isColour(b.kind[rr][cc])))
                    addCell(cells, seen, cc, rr);
    }
    addCell(cells, seen, c, r);
    return cells;
}

bool holdsUp(int kind) { return kind == Star_Ice || kind == Star_Wood || kind == Star_Block; }
constexpr int kUnknown = -1;  // a new piece of a colour not known yet

// The board after the cells marked in `gone` are cleared and the pieces above have fallen (as
// the rules let them: holes and fruit let pieces past, ice, wood and stone hold them up); the
// cells refilled from the top are kUnknown. Holes are -2 so they stay apart from empty cells.
void fallen(const BoardView& b, const bool (&gone)[N][N], int (&out)[N][N]) {
    for (int c = 0; c < N; ++c) {
        int column[N];
        for (int r = 0; r < N; ++r) {
            const int kind = b.kind[r][c];
            column[r] = gone[r][c] ? kUnknown - 10 : (kind == 0 ? -2 : kind);
        }
        // Bottom up: an emptied cell takes the nearest movable piece above it, stopping at a
        // piece that holds everything up.
        for (int r = N - 1; r >= 0; --r) {
            if (column[r] != kUnknown - 10) continue;
            bool filled = false;
            for (int above = r - 1; above >= 0; --above) {
                const int kind = column[above];
                if (kind == kUnknown - 10 || kind == -2 || isFruitKind(kind)) continue;
                if (holdsUp(kind)) break;
                column[r] = kind;
                column[above] = kUnknown - 10;
                filled = true;
                break;
            }
            if (!filled) column[r] = kUnknown;
        }
        for (int r = 0; r < N; ++r) out[r][c] = column[r] == kUnknown - 10 ? kUnknown : column[r];
    }
}

bool inGroup(const int (&k)[N][N], int c, int r) {
    const int kind = k[r][c];
    if (!isColour(kind)) return false;
    for (const auto& o : kOffsets) {
        int nc = c + o[0], nr = r + o[1];
        if (inBoard(nc, nr) && k[nr][nc] == kind) return true;
    }
    return false;
}

// What the board after a move promises for the food still to collect: food lower down, and a
// piece under it that can be cleared by the next tap (a lone piece under food is the trap).
double foodOutlook(const BoardView& b, const int (&after)[N][N]) {
    double value = 0;
    for (int c = 0; c < N; ++c) {
        int before = -1, now = -1;
        for (int r = 0; r < N; ++r) {
            if (isFoodKind(b.kind[r][c]) && open(b, b.kind[r][c]) > 0) before = r;
            if (isFoodKind(after[r][c]) && open(b, after[r][c]) > 0) now = r;
        }
        if (before < 0 || now < 0) continue;
        value += 2.0 * (now - before);
        if (now + 1 < N && (inGroup(after, c, now + 1) || after[now + 1][c] == kUnknown)) value += 1.0 + now;
    }
    return value;
}

// What the prop a group of n leaves is worth to later moves.
double leftoverPropWorth(int n) { return n >= 9 ? 6 : n >= 8 ? 5 : n >= 7 ? 4 : n >= 5 ? 3 : 0; }

// A move that clears `cells` whole (a prop's area, a row or column item): what it serves.
// Food and stone stay, as they do under a prop.
Candidate areaMove(const BoardView& b, const std::vector<std::pair<int, int>>& cells) {
    Candidate area;
    bool gone[N][N] = {};
    for (const auto& [cc, rr] : cells) {
        if (!isFoodKind(b.kind[rr][cc]) && b.kind[rr][cc] != Star_Block && b.kind[rr][cc] != 0)
            gone[rr][cc] = true;
        ++area.cleared;
        area.value += cellValue(b, cc, rr);
        for (const auto& o : kOffsets) {
            int nc = cc + o[0], nr = rr + o[1];
            if (inBoard(nc, nr) && isBlocker(b.kind[nr][nc]) && open(b, b.kind[nr][nc]) > 0)
                area.value += 0.5;
        }
    }
    int after[N][N];
    fallen(b, gone, after);
    area.value += foodOutlook(b, after);
    return area;
}

// The tap on a group (two or more joined pieces of one colour): the group goes, its
// neighbouring blockers are hit, fruit next to it ripens.
Candidate groupMove(const BoardView& b, const std::vector<std::pair<int, int>>& group) {
    Candidate move;
    move.move = {group.front().first, group.front().second};
    move.cleared = static_cast<int>(group.size());
    bool hit[N][N] = {};
    bool gone[N][N] = {};
    for (const auto& [gc, gr] : group) {
        gone[gr][gc] = true;
        move.value += cellValue(b, gc, gr);
        for (const auto& o : kOffsets) {
            int nc = gc + o[0], nr = gr + o[1];
            if (!inBoard(nc, nr) || hit[nr][nc]) continue;
            hit[nr][nc] = true;
            const int next = b.kind[nr][nc];
            if (isBlocker(next)) gone[nr][nc] = true;
            if (isBlocker(next) && open(b, next) > 0) move.value += 4;
            if (isFruitKind(next) && open(b, 1001) > 0) move.value += 1.5;
        }
    }
    // A group of five or more leaves a prop: worth something for later moves.
    int after[N][N];
    fallen(b, gone, after);
    move.value += foodOutlook(b, after);
    const int n = move.cleared;
    move.value += leftoverPropWorth(n);
    return move;
}

// The unlocked pieces joined to (c, r) in its colour, (c, r) first.
std::vector<std::pair<int, int>> groupAt(const BoardView& b, int c, int r, bool (&seen)[N][N]) {
    const int kind = b.kind[r][c];
    std::vector<std::pair<int, int>> group{{c, r}};
    seen[r][c] = true;
    for (size_t i = 0; i < group.size(); ++i) {
        for (const auto& o : kOffsets) {
            int nc = group[i].first + o[0], nr = group[i].second + o[1];
            if (inBoard(nc, nr) && !seen[nr][nc] && !b.locked[nr][nc] && b.kind[nr][nc] == kind) {
                seen[nr][nc] = true;
                group.emplace_back(nc, nr);
            }
        }
    }
    return group;
}
}  // namespace

BoardView BoardView::read(const EItemLogic& rules) {
    BoardView view;
    EItemLogic::Cells cells;
    rules.readCells(cells);
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const EItemLogic::Cell& cell = cells[r][c];
            view.locked[r][c] = cell.locked;
            if (!cell.item) continue;
            EItemBaseLogic* logic = cell.item->getEItemBaseLogic();
            const bool prop = logic && logic->getType() == ItemType_Prop;
            view.kind[r][c] = prop ? kPropBase + cell.item->getKind() : cell.kind;
        }
    }
    return view;
}

namespace levelcheck {

std::vector<Candidate> candidates(const BoardView& b) {
    std::vector<Candidate> out;
    bool seen[N][N] = {};
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const int kind = b.kind[r][c];
            if (seen[r][c] || b.locked[r][c]) continue;
            if (isProp(kind)) {
                Candidate prop = areaMove(b, propArea(b, c, r));
                prop.move = {c, r};
                prop.prop = true;
                out.push_back(prop);
                continue;
            }
            if (!isColour(kind)) continue;
            std::vector<std::pair<int, int>> group = groupAt(b, c, r, seen);
            if (group.size() < 2) continue;
            Candidate move = groupMove(b, group);
            out.push_back(move);
        }
    }
    return out;
}

std::vector<Candidate> itemCandidates(const BoardView& b) {
    std::vector<Candidate> out;
    auto add = [&out](Candidate use, int item, int c, int r, int colour = 0) {
        use.move = {c, r, item, colour};
        out.push_back(use);
    };
    // A row or column item is spent on any piece of its line; the line is rated once.
    bool rowDone[N] = {}, columnDone[N] = {};
    auto line = [&b](bool row, int index) {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < N; ++i) {
            const int c = row ? i : index, r = row ? index : i;
            if (b.kind[r][c] != 0) cells.emplace_back(c, r);
        }
        return cells;
    };
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            const int kind = b.kind[r][c];
            // A hole or an empty cell takes no item; a falling piece is not under the finger.
            if (kind == 0 || b.locked[r][c]) continue;
            // The hammer on food, stone or a fruit part is spent for nothing; on a prop it only
            // lifts the prop away.
            if (b.items[Item_Hammer] > 0 && !isFoodKind(kind) && !isFruitKind(kind) && kind != Star_Block &&
                !isProp(kind))
                add(areaMove(b, {{c, r}}), Item_Hammer, c, r);
            if (b.items[Item_Row] > 0 && !rowDone[r]) {
                rowDone[r] = true;
                add(areaMove(b, line(true, r)), Item_Row, c, r);
            }
            if (b.items[Item_Column] > 0 && !columnDone[c]) {
                columnDone[c] = true;
                add(areaMove(b, line(false, c)), Item_Column, c, r);
            }
            // A piece of a colour still wanted is not painted away.
            if (b.items[Item_Colour] > 0 && isColour(kind) && open(b, kind) == 0) {
                // Only a colour one of its neighbours has: the piece joins (or makes) a group.
                bool tried[7] = {};
                for (const auto& o : kOffsets) {
                    int nc = c + o[0], nr = r + o[1];
                    if (!inBoard(nc, nr) || b.locked[nr][nc]) continue;
                    const int colour = b.kind[nr][nc];
                    if (!isColour(colour) || colour == kind || tried[colour]) continue;
                    tried[colour] = true;
                    BoardView painted = b;
                    painted.kind[r][c] = colour;
                    bool seen[N][N] = {};
                    add(groupMove(painted, groupAt(painted, c, r, seen)), Item_Colour, c, r, colour);
                }
            }
        }
    }
    if (b.items[Item_Reshuffle] > 0) add(Candidate{}, Item_Reshuffle, 0, 0);
    return out;
}

}  // namespace levelcheck

namespace {

class RandomPlayer final : public Player {
public:
    const char* name() const override { return "random"; }
    Move choose(const BoardView& board) override {
        std::vector<Candidate> moves = levelcheck::candidates(board);
        if (moves.empty()) return {};
        return moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(m_random)].move;
    }
};

// The largest group; a prop first when its area reaches an open target.
class GreedyPlayer final : public Player {
public:
    const char* name() const override { return "greedy"; }
    Move choose(const BoardView& board) override {
        std::vector<Candidate> moves = levelcheck::candidates(board);
        if (moves.empty()) return {};
        std::shuffle(moves.begin(), moves.end(), m_random);
        const Candidate* best = nullptr;
        for (const Candidate& m : moves) {
            if (m.prop && m.value > 0.1 * m.cleared + 0.05 && (!best || m.value > best->value)) best = &m;
        }
        if (best) return best->move;
        for (const Candidate& m : moves) {
            if (!m.prop && (!best || m.cleared > best->cleared)) best = &m;
        }
        return (best ? best : &moves.front())->move;
    }
};

// What a move does for the open targets beyond the little every cleared cell is worth.
double serves(const Candidate& m);
double collects(const Candidate& m);

// The way a new player taps: a prop that reaches a target, else the largest group that touches
// one, else any group of three or more, else a pair. No items, no thought of the next move.
class CasualPlayer final : public Player {
public:
    const char* name() const override { return "casual"; }
    Move choose(const BoardView& board) override {
        std::vector<Candidate> moves = levelcheck::candidates(board);
        if (moves.empty()) return {};
        std::shuffle(moves.begin(), moves.end(), m_random);
        for (const Candidate& m : moves)
            if (m.prop && serves(m) > 0.05) return m.move;
        const Candidate* best = nullptr;
        for (const Candidate& m : moves)
            if (!m.prop && collects(m) > 0.05 && (!best || m.cleared > best->cleared)) best = &m;
        if (best) return best->move;
        for (const Candidate& m : moves)
            if (!m.prop && m.cleared >= 3) return m.move;
        for (const Candidate& m : moves)
            if (!m.prop) return m.move;
        return moves.front().move;
    }
};

double serves(const Candidate& m) { return m.value - 0.1 * m.cleared; }
// The same without what a group's leftover prop is worth: what the tap itself collects.
double collects(const Candidate& m) { return serves(m) - (m.prop ? 0 : leftoverPropWorth(m.cleared)); }

// Items cost no step but run out: one is spent early only when it does more for the targets
// than the best tap would (and at least kItemWorth), and freely once the steps run short.
constexpr double kItemWorth = 4.0;
constexpr double kItemEndWorth = 0.5;
// A colour change is rated by how much more its group collects than the best tap without it
// (a bigger group only for a bigger prop is no reason to paint).
constexpr double kColourGain = 3.0;
constexpr double kColourEndGain = 1.0;
// A board on which no tap serves a target is worth a reshuffle.
constexpr double kBarren = 0.3;

// One move ahead: every group and prop rated by what it would clear on a copy of the board
// and how that serves the open targets; ties broken at random. Items held are weighed
// against the best tap.
class PlannerPlayer final : public Player {
public:
    const char* name() const override { return "planner"; }
    Move choose(const BoardView& board) override {
        std::vector<Candidate> moves = levelcheck::candidates(board);
        std::uniform_real_distribution<double> jitter(0, 0.01);
        const Candidate* best = nullptr;
        double bestValue = -1;
        for (const Candidate& m : moves) {
            double value = m.value + jitter(m_random);
            // A prop kept on the board fires in the end bonus anyway: spend it early only when
            // it serves a target, or when the steps run short.
            if (m.prop && m.value <= 0.1 * m.cleared + 0.05 && board.stepsLeft > 2) value *= 0.5;
            if (value > bestValue) bestValue = value, best = &m;
        }
        const std::vector<Candidate> uses = levelcheck::itemCandidates(board);
        if (!uses.empty()) {
            const Move item = chooseItem(board, uses, best);
            if (item.valid()) return item;
        }
        return best ? best->move : Move{};
    }

private:
    Move chooseItem(const BoardView& board, const std::vector<Candidate>& uses, const Candidate* best) {
        const bool endgame = board.stepsLeft <= kPlannerItemEndSteps;
        const double bestServes = best ? serves(*best) : 0;
        bool openTargets = false;
        for (const auto& [code, left] : board.targets) openTargets = openTargets || left > 0;
        std::uniform_real_distribution<double> jitter(0, 0.01);
        const Candidate* chosen = nullptr;
        double chosenMargin = 0;
        for (const Candidate& use : uses) {
            double gain = 0, needed = 0;
            switch (use.move.item) {
                case Item_Colour:
                    gain = collects(use) - (best ? collects(*best) : 0);
                    needed = endgame ? kColourEndGain : kColourGain;
                    break;
                case Item_Reshuffle:
                    gain = openTargets && bestServes < kBarren ? kItemWorth : 0;
                    needed = kItemWorth;
                    break;
                default:
                    gain = serves(use);
                    needed = endgame ? kItemEndWorth : std::max(kItemWorth, bestServes);
                    break;
            }
            const double margin = gain - needed + jitter(m_random);
            if (margin >= 0 && (!chosen || margin > chosenMargin)) chosen = &use, chosenMargin = margin;
        }
        return chosen ? chosen->move : Move{};
    }
};

}  // namespace

const char* itemName(int item) {
    static const char* const names[kPlayerItemCount] = {"hammer", "row", "column", "colour", "reshuffle"};
    return item >= 0 && item < kPlayerItemCount ? names[item] : "none";
}

std::unique_ptr<Player> makePlayer(const std::string& name) {
    if (name == "random") return std::make_unique<RandomPlayer>();
    if (name == "greedy") return std::make_unique<GreedyPlayer>();
    if (name == "planner") return std::make_unique<PlannerPlayer>();
    if (name == "lookahead") return levelcheck::makeLookaheadPlayer();
    if (name == "casual") return std::make_unique<CasualPlayer>();
    return nullptr;
}

const std::vector<std::string>& playerNames() {
    static const std::vector<std::string> names = {"random", "greedy", "planner", "lookahead", "casual"};
    return names;
}
