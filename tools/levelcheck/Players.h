#pragma once
// Computer players. Each sees the board as the rules hold it when the screen accepts a tap
// and names the cell to tap; each draws its own choices from its own generator (never the
// game's lrand48), seeded per play, so a play is repeatable.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

class EItemLogic;

// The player's items, by their index in the profile and on the item bar.
enum PlayerItem : int {
    Item_Hammer = 0,     // removes the tapped thing
    Item_Row = 1,        // clears the tapped row
    Item_Column = 2,     // clears the tapped column
    Item_Colour = 3,     // gives the tapped piece a chosen colour
    Item_Reshuffle = 4,  // deals the colours again, no board tap
};
constexpr int kPlayerItemCount = 5;
// The planner spends its items freely once this few steps are left.
constexpr int kPlannerItemEndSteps = 3;
// "hammer", "row", "column", "colour", "reshuffle".
const char* itemName(int item);

// What a player knows when it chooses: the board's cells by kind and the targets still open.
struct BoardView {
    static constexpr int kSize = 9;
    // kind of each cell, [row][column]: 0 empty, 1-6 colours, blockers, fruit, food, and for a
    // prop 10000 + its kind.
    int kind[kSize][kSize] = {};
    bool locked[kSize][kSize] = {};  // out of group search (frozen in ice and the like)
    bool water[kSize][kSize] = {};   // water not yet collected under this cell
    std::map<int, int> targets;      // target code -> still to collect
    int stepsLeft = 0;
    int ignoredColour = 0;             // the current monster ignores this piece type (0: none)
    int items[kPlayerItemCount] = {};  // the items the player holds and may use

    static BoardView read(const EItemLogic& rules);
};

// A tap on a cell, or an item used there: the item is selected on the bar first (and for the
// colour change the colour picked); the reshuffle takes no cell.
struct Move {
    int column = -1;
    int row = -1;
    int item = -1;   // a PlayerItem, or -1 for a plain tap
    int colour = 0;  // the colour change's new colour (1-6)
    bool valid() const { return column >= 0 || item == Item_Reshuffle; }
};

class Player {
public:
    virtual ~Player() = default;
    virtual const char* name() const = 0;
    virtual void reseed(uint64_t seed) { m_random.seed(seed); }
    // The cell to tap, or an invalid move when the board offers none.
    virtual Move choose(const BoardView& board) = 0;

protected:
    std::mt19937_64 m_random;
};

// "random", "greedy", "planner", "lookahead" or "casual"; null for another name.
std::unique_ptr<Player> makePlayer(const std::string& name);
const std::vector<std::string>& playerNames();

namespace levelcheck {
// The moves of a board, one per group or prop: what a tap would clear, as the players rate it.
struct Candidate {
    Move move;
    bool prop = false;
    int cleared = 0;   // cells the move clears (a group's size, a prop's area)
    double value = 0;  // how much the move serves the open targets
};
std::vector<Candidate> candidates(const BoardView& board);
// The item uses the player's items allow on this board, `value` rated like a move's. A colour
// change is rated by the group it makes (which a later tap clears), a reshuffle not at all (0).
std::vector<Candidate> itemCandidates(const BoardView& board);
// The look-ahead player (LookaheadPlayer.cpp).
std::unique_ptr<Player> makeLookaheadPlayer();
}  // namespace levelcheck
