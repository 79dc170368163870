#pragma once
// Many plays of many levels, spread over worker processes (fork: the game's singletons stay one
// per process), and what they add up to per level and player.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/levelcheck/LevelPlay.h"

namespace levelcheck {

struct CheckPlan {
    std::vector<int> levels;
    std::vector<std::string> players;
    int plays = 20;
    uint64_t seed = 1;
    int jobs = 1;
    PlayOptions play;
};

// Play k of a level uses seed plan.seed + k, whoever plays: every player meets the same boards.
// `progress(done, total)` is called in the parent as results come in. Results come back in plan
// order (level, player, play).
std::vector<PlayResult> runPlays(const CheckPlan& plan, const std::function<void(int, int)>& progress);

struct LevelStats {
    int level = 0;
    std::string player;
    int plays = 0;
    int wins = 0;
    double winRate = 0;
    double meanStepsLeft = 0;                               // over the wins
    int scoreP20 = 0, scoreP50 = 0, scoreP85 = 0;           // over every play
    int winLowest = 0, winP20 = 0, winP50 = 0, winP85 = 0;  // over the wins
    int starShare[4] = {};                                  // plays that ended with 0, 1, 2, 3 stars
    int steps = 0;                                          // the level's steps
    int winMovesP50 = 0;                                    // the median taps of a win
    bool breather = false;  // the level file marks it a breather: won with steps to spare by design
    int quickWins = 0;      // wins in two taps or fewer
    std::vector<uint64_t> stuckSeeds;
    std::vector<uint64_t> stuckWonSeeds;  // of those, the plays stuck after meeting the targets
    // Plays (seed, steps) in which steps went without a tap: the screen spent them itself.
    std::vector<std::pair<uint64_t, int>> untappedSteps;
    int metTargets = 0;    // plays that met the targets (the wins and those)
    int itemUses[5] = {};  // items spent over every play, by their index on the item bar
    double gameSeconds = 0, wallSeconds = 0;
};

std::vector<LevelStats> summarise(const CheckPlan& plan, const std::vector<PlayResult>& results);

// The q-th quantile (0-1) of `values` (nearest rank); 0 for none.
int quantile(std::vector<int> values, double q);

}  // namespace levelcheck
