#pragma once
// A model of the board for the look-ahead player: what a tap, a prop or an item does to the
// cells and the open targets, with the pieces above falling and new ones of a guessed colour
// coming in from the top. It is a player's picture of the rules, not the rules: fruit ripens by
// quarters, a monster's hit points are the score of the pieces it does not ignore, chains of props
// are left out. Cheap enough to play thousands of short continuations per move.
#include <cstdint>
#include <random>
#include <vector>

#include "tools/levelcheck/Players.h"

namespace levelcheck {

class BoardModel {
public:
    static constexpr int N = BoardView::kSize;

    explicit BoardModel(const BoardView& view);

    // The move played on the model: a tap spends a step, an item does not. False when the
    // move does nothing on this board (a lone piece, a blocker, an item not held).
    bool play(const Move& move, std::mt19937_64& random);
    // The legal taps: one cell per group of two or more, every prop.
    void taps(std::vector<Move>& out) const;
    // A tap drawn from taps(): half the time the one that does most for the open targets.
    Move rolloutTap(std::mt19937_64& random) const;

    // How far the targets are from met, weighted by how hard each kind is to collect (0: met).
    double remaining() const;
    bool met() const { return remaining() <= 0; }
    int stepsLeft() const { return m_steps; }
    int tapsPlayed() const { return m_taps; }

private:
    void clearCell(int c, int r, bool byProp);
    void hitNeighbour(int c, int r);
    void settle(std::mt19937_64& random);
    void group(int c, int r, std::vector<int>& cells) const;
    void propCells(int c, int r, std::vector<int>& cells) const;
    double tapWorth(int c, int r, const std::vector<int>& cells) const;
    int guessColour(std::mt19937_64& random) const;
    double need(int code) const;
    void collect(int code, double amount);

    int m_kind[N][N] = {};
    bool m_locked[N][N] = {};
    bool m_water[N][N] = {};
    bool m_gone[N][N] = {};
    // target code -> still to collect (fruit by quarters)
    std::vector<std::pair<int, double>> m_targets;
    int m_steps = 0;
    int m_taps = 0;
    int m_ignored = 0;
    int m_colourWeight[7] = {};  // pieces of each colour at the start: the refill's guess
    int m_items[kPlayerItemCount] = {};
};

}  // namespace levelcheck
