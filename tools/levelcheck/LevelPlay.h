#pragma once
// One play of one level through the real level scene, headless: the director stepped at a
// fixed dt as fast as the machine goes, the fake clock moved by each step, touches injected
// through the event dispatcher as a finger would give them. Nothing is drawn or heard.
//
// The process state (director, game singletons, notification observers) belongs to one play
// at a time: a process plays its levels one after another.
#include <cstdint>
#include <string>

class Player;

namespace levelcheck {

struct PlayOptions {
    double dt = 1.0 / 30.0;         // the fixed step
    double maxGameSeconds = 900.0;  // a play still running after this is stuck
    // The play's profile holds this many of each item (of `itemKind` only, when that is 0-4;
    // none of the others) at the start of every play, whatever earlier plays spent.
    int items = 0;
    int itemKind = -1;
};

struct PlayResult {
    int level = 0;
    uint64_t seed = 0;
    bool won = false;
    bool stuck = false;       // neither screen came within the bound
    bool metTargets = false;  // the targets were met (a win, or a stuck end bonus)
    int stepsLeft = 0;        // when the targets were met (a win); 0 for a loss
    int score = 0;            // the run's score on the result screen, end bonus included
    int stars = 0;            // stars the score reached (0-3)
    int moves = 0;            // taps the screen accepted
    int startSteps = 0;       // the level's steps
    int itemUses[5] = {};     // items spent, by their index on the item bar
    int untappedSteps = 0;    // steps gone before the end without a tap of the player's
    double gameSeconds = 0;
    double wallSeconds = 0;
};

// Once per process, before the first play: the data pack (pictures, atlases) and, when
// `levelFile` is not empty, a level file read instead of the pack's. Returns "" or what is
// wrong.
std::string preparePlays(const std::string& dataDir, const std::string& levelFile);
// Removes what preparePlays made on disk.
void finishPlays();

// Plays `level` with `player` from `seed`. The same level, player and seed give the same play.
PlayResult playLevel(int level, Player& player, uint64_t seed, const PlayOptions& options);

}  // namespace levelcheck
