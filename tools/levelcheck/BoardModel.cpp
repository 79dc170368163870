#include "tools/levelcheck/BoardModel.h"

#include <algorithm>

#include "board/EItemTypes.h"

namespace levelcheck {

namespace {

constexpr int N = BoardModel::N;
constexpr int kPropBase = 10000;
constexpr int kEmpty = -1;  // a cell whose piece went and that nothing filled (under a blocker)
constexpr int kOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr int kWaterCode = 13;
constexpr int kFruitCode = 1001;
constexpr int kMonsterCode = 3000;
// Hit points of a monster in score points, as the level files give them (about 2000-3500).
constexpr double kMonsterPoints = 2500;

bool inBoard(int c, int r) { return c >= 0 && c < N && r >= 0 && r < N; }
bool isColour(int kind) { return kind >= Star_Colour1 && kind <= Star_Colour6; }
bool isProp(int kind) { return kind > kPropBase; }
bool isBreakable(int kind) { return kind == Star_Ice || kind == Star_Clod || kind == Star_Wood; }
bool holdsUp(int kind) { return kind == Star_Ice || kind == Star_Wood || kind == Star_Block; }
// Pieces that fall: colours, props, clods and food. Holes and fruit let them past.
bool falls(int kind) { return isColour(kind) || isProp(kind) || kind == Star_Clod || isFoodKind(kind); }
int cellIndex(int c, int r) { return r * N + c; }

// The score a tap of n pieces earns (as the game's formula gives it).
double pointsFor(int n) { return n <= 5 ? 50.0 * n : n <= 10 ? 60.0 * n : 75.0 * n; }

// How hard one unit of a target is to collect, against one coloured piece.
double weightOf(int code) {
    if (isColour(code)) return 1;
    if (isBreakable(code)) return 1.5;
    if (code == kWaterCode) return 1;
    if (code == kFruitCode) return 6;
    if (isFoodKind(code)) return 8;
    if (code == kMonsterCode) return 10;
    return 1;
}

}  // namespace

BoardModel::BoardModel(const BoardView& view) {
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            m_kind[r][c] = view.kind[r][c];
            m_locked[r][c] = view.locked[r][c];
            m_water[r][c] = view.water[r][c];
            if (isColour(m_kind[r][c])) ++m_colourWeight[m_kind[r][c]];
        }
    for (const auto& [code, left] : view.targets)
        if (left > 0) m_targets.emplace_back(code, static_cast<double>(left));
    m_steps = view.stepsLeft;
    m_ignored = view.ignoredColour;
    for (int i = 0; i < kPlayerItemCount; ++i) m_items[i] = view.items[i];
}

double BoardModel::need(int code) const {
    for (const auto& [c, left] : m_targets)
        if (c == code) return left;
    return 0;
}

void BoardModel::collect(int code, double amount) {
    for (auto& [c, left] : m_targets)
        if (c == code) left = std::max(0.0, left - amount);
}

double BoardModel::remaining() const {
    double sum = 0;
    for (const auto& [code, left] : m_targets) sum += left * weightOf(code);
    return sum;
}

void BoardModel::clearCell(int c, int r, bool byProp) {
    const int kind = m_kind[r][c];
    if (kind == Star_Hole || kind == kEmpty || m_gone[r][c]) return;
    if (isFoodKind(kind) || kind == Star_Block) return;  // nothing clears food or stone
    if (isFruitKind(kind)) {
        if (byProp) collect(kFruitCode, 0.25);
        return;
    }
    if (isColour(kind) || isBreakable(kind)) collect(kind, 1);
    if (m_water[r][c]) {
        collect(kWaterCode, 1);
        m_water[r][c] = false;
    }
    m_gone[r][c] = true;
}

void BoardModel::hitNeighbour(int c, int r) {
    const int kind = m_kind[r][c];
    if (isBreakable(kind)) clearCell(c, r, false);
    if (isFruitKind(kind)) collect(kFruitCode, 0.25);
}

void BoardModel::group(int c, int r, std::vector<int>& cells) const {
    cells.clear();
    const int kind = m_kind[r][c];
    if (!isColour(kind) || m_locked[r][c]) return;
    bool seen[N][N] = {};
    seen[r][c] = true;
    cells.push_back(cellIndex(c, r));
    for (size_t i = 0; i < cells.size(); ++i) {
        const int gc = cells[i] % N, gr = cells[i] / N;
        for (const auto& o : kOffsets) {
            const int nc = gc + o[0], nr = gr + o[1];
            if (inBoard(nc, nr) && !seen[nr][nc] && !m_locked[nr][nc] && m_kind[nr][nc] == kind) {
                seen[nr][nc] = true;
                cells.push_back(cellIndex(nc, nr));
            }
        }
    }
}

void BoardModel::propCells(int c, int r, std::vector<int>& cells) const {
    cells.clear();
    bool seen[N][N] = {};
    auto add = [&](int cc, int rr) {
        if (!inBoard(cc, rr) || seen[rr][cc]) return;
        seen[rr][cc] = true;
        cells.push_back(cellIndex(cc, rr));
    };
    int kinds[2] = {m_kind[r][c] - kPropBase, 0};
    int partner = -1;
    for (const auto& o : kOffsets) {
        const int nc = c + o[0], nr = r + o[1];
        if (inBoard(nc, nr) && isProp(m_kind[nr][nc])) {
            kinds[1] = m_kind[nr][nc] - kPropBase;
            partner = cellIndex(nc, nr);
            break;
        }
    }
    bool row = false, column = false;
    int square = 0;  // the bomb's reach either side
    for (int k : kinds) {
        if (k == Prop_Heng) row = true;
        if (k == Prop_Shu) column = true;
        if (k == Prop_Bomb) square = square ? 2 : 1;
    }
    const int lines = partner >= 0 && (row || column) && square ? 1 : 0;
    if (partner >= 0 && (row || column)) row = column = true;
    for (int d = -lines; d <= lines; ++d)
        for (int i = 0; i < N; ++i) {
            if (row) add(i, r + d);
            if (column) add(c + d, i);
        }
    for (int dr = -square; dr <= square && square; ++dr)
        for (int dc = -square; dc <= square; ++dc) add(c + dc, r + dr);
    const bool twoBuckets = kinds[0] >= Prop_Tong1 && kinds[1] >= Prop_Tong1;
    for (int k : kinds) {
        if (k < Prop_Tong1) continue;
        for (int rr = 0; rr < N; ++rr)
            for (int cc = 0; cc < N; ++cc)
                if (m_kind[rr][cc] == k - 3 || (twoBuckets && isColour(m_kind[rr][cc]))) add(cc, rr);
    }
    add(c, r);
    if (partner >= 0) add(partner % N, partner / N);
}

int BoardModel::guessColour(std::mt19937_64& random) const {
    int total = 0;
    for (int k = 1; k <= 6; ++k) total += m_colourWeight[k];
    if (total == 0) return Star_Colour1 + static_cast<int>(random() % 5);
    int pick = static_cast<int>(random() % static_cast<uint64_t>(total));
    for (int k = 1; k <= 6; ++k) {
        pick -= m_colourWeight[k];
        if (pick < 0) return k;
    }
    return Star_Colour1;
}

void BoardModel::settle(std::mt19937_64& random) {
    for (int pass = 0; pass < 3; ++pass) {
        for (int c = 0; c < N; ++c) {
            for (int r = N - 1; r >= 0; --r) {
                if (!m_gone[r][c] && m_kind[r][c] != kEmpty) continue;
                // The nearest falling piece above, past holes and fruit, stopped by a blocker.
                bool blocked = false;
                int from = -1;
                for (int above = r - 1; above >= 0; --above) {
                    const int kind = m_kind[above][c];
                    if (m_gone[above][c] || kind == kEmpty || kind == Star_Hole || isFruitKind(kind))
                        continue;
                    if (holdsUp(kind) || m_locked[above][c]) {
                        blocked = true;
                        break;
                    }
                    if (falls(kind)) from = above;
                    break;
                }
                m_gone[r][c] = false;
                if (from >= 0) {
                    m_kind[r][c] = m_kind[from][c];
                    m_gone[from][c] = true;
                } else {
                    m_kind[r][c] = blocked ? kEmpty : guessColour(random);
                }
            }
        }
        // Food that reached the bottom of its column is collected, and the column falls again.
        bool collected = false;
        for (int c = 0; c < N; ++c) {
            for (int r = N - 1; r >= 0; --r) {
                const int kind = m_kind[r][c];
                if (kind == Star_Hole) continue;
                if (isFoodKind(kind)) {
                    collect(kind, 1);
                    m_gone[r][c] = true;
                    collected = true;
                }
                break;
            }
        }
        if (!collected) return;
    }
}

bool BoardModel::play(const Move& move, std::mt19937_64& random) {
    std::vector<int> cells;
    const int c = move.column, r = move.row;
    if (move.item >= 0) {
        if (move.item >= kPlayerItemCount || m_items[move.item] <= 0) return false;
        --m_items[move.item];
        switch (move.item) {
            case Item_Hammer:
                clearCell(c, r, true);
                break;
            case Item_Row:
            case Item_Column:
                for (int i = 0; i < N; ++i)
                    move.item == Item_Row ? clearCell(i, r, true) : clearCell(c, i, true);
                break;
            case Item_Colour:
                if (inBoard(c, r) && isColour(m_kind[r][c])) m_kind[r][c] = move.colour;
                return true;
            case Item_Reshuffle:
                for (auto& row : m_kind)
                    for (int& kind : row)
                        if (isColour(kind)) kind = guessColour(random);
                return true;
        }
        settle(random);
        return true;
    }
    if (!inBoard(c, r) || m_locked[r][c] || m_steps <= 0) return false;
    const int kind = m_kind[r][c];
    if (isProp(kind)) {
        propCells(c, r, cells);
        int pieces = 0;
        for (int cell : cells) {
            pieces += isColour(m_kind[cell / N][cell % N]) && m_kind[cell / N][cell % N] != m_ignored;
            clearCell(cell % N, cell / N, true);  // props in the area go too, unfired
        }
        collect(kMonsterCode, pointsFor(pieces) / kMonsterPoints);
    } else {
        group(c, r, cells);
        if (cells.size() < 2) return false;
        for (int cell : cells) clearCell(cell % N, cell / N, false);
        for (int cell : cells)
            for (const auto& o : kOffsets) {
                const int nc = cell % N + o[0], nr = cell / N + o[1];
                if (inBoard(nc, nr) && !m_gone[nr][nc]) hitNeighbour(nc, nr);
            }
        const int n = static_cast<int>(cells.size());
        if (kind != m_ignored) collect(kMonsterCode, pointsFor(n) / kMonsterPoints);
        // A group of five or more leaves its prop in the tapped cell.
        const int prop = n >= 9 ? kind + 3 : n == 8 ? Prop_Bomb : n == 7 ? Prop_Shu : n >= 5 ? Prop_Heng : 0;
        if (prop) {
            m_gone[r][c] = false;
            m_kind[r][c] = kPropBase + prop;
        }
    }
    --m_steps;
    ++m_taps;
    settle(random);
    return true;
}

void BoardModel::taps(std::vector<Move>& out) const {
    out.clear();
    bool seen[N][N] = {};
    std::vector<int> cells;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            if (seen[r][c] || m_locked[r][c]) continue;
            if (isProp(m_kind[r][c])) {
                out.push_back({c, r});
                continue;
            }
            group(c, r, cells);
            for (int cell : cells) seen[cell / N][cell % N] = true;
            if (cells.size() >= 2) out.push_back({c, r});
        }
}

double BoardModel::tapWorth(int c, int r, const std::vector<int>& cells) const {
    const int kind = m_kind[r][c];
    double worth = 0.05 * static_cast<double>(cells.size());
    if (need(kind) > 0) worth += static_cast<double>(cells.size());
    for (int cell : cells) {
        if (m_water[cell / N][cell % N] && need(kWaterCode) > 0) worth += 1;
        for (const auto& o : kOffsets) {
            const int nc = cell % N + o[0], nr = cell / N + o[1];
            if (inBoard(nc, nr) && isBreakable(m_kind[nr][nc]) && need(m_kind[nr][nc]) > 0) worth += 1;
        }
    }
    return worth;
}

Move BoardModel::rolloutTap(std::mt19937_64& random) const {
    std::vector<Move> moves;
    taps(moves);
    if (moves.empty()) return {};
    if (random() % 2) return moves[random() % moves.size()];
    // The tap that serves the open targets most; a prop counts as serving them well.
    std::vector<int> cells;
    const Move* best = nullptr;
    double bestWorth = -1;
    for (const Move& m : moves) {
        double worth = 0;
        if (isProp(m_kind[m.row][m.column])) {
            worth = 3;
        } else {
            group(m.column, m.row, cells);
            worth = tapWorth(m.column, m.row, cells);
        }
        worth += static_cast<double>(random() % 100) * 1e-4;
        if (worth > bestWorth) bestWorth = worth, best = &m;
    }
    return *best;
}

}  // namespace levelcheck
