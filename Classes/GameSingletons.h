#pragma once
// The game's process-wide objects (level data, profile, sound switches, score formula, the
// host's ad and analytics front ends) torn down in one call. Hosts call it when they stop and
// test fixtures between tests, after the scenes are gone: a scene that leaves later may
// create an object again. Each one is created again on its next use.
#include <vector>

void destroyGameSingletons();

// Every one of them, in the order destroyGameSingletons tears them down.
struct GameSingleton {
    const char* className;
    void (*use)();  // makes it, when it is not there
    bool (*exists)();
    void (*destroy)();
};
const std::vector<GameSingleton>& gameSingletons();

// The running game stopped: the director with its scenes, the objects the last frame left for
// release, the scene flow's screens, then the singletons above, in the order that lets each
// go while what it reaches still exists, and last the counters the boards and level screens
// share, so the next game of the process plays as the first would. Hosts, benches and
// fixtures end a game with it.
void stopGame();
