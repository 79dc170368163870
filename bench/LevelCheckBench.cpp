// One play of a level by the planner (or the lookahead player) through the real level scene,
// headless, as starfall-levels plays it: the counter "realtime_ratio" is game time over wall time
// on one core, which must stay above 1000 for the planner (a 100-level check then takes seconds,
// not hours) and in the hundreds for lookahead (100 levels x 200 plays in minutes on 6 cores).
#include <benchmark/benchmark.h>

#include "platform/base/Log.h"
#include "tools/levelcheck/LevelPlay.h"
#include "tools/levelcheck/Players.h"

namespace {

void playLevels(benchmark::State& state, const char* playerName) {
    platform::LogCapture quiet;
    const int level = static_cast<int>(state.range(0));
    if (!levelcheck::preparePlays(STARFALL_DATA_DIR, "").empty()) {
        state.SkipWithError("no data pack");
        return;
    }
    std::unique_ptr<Player> player = makePlayer(playerName);
    double game = 0, wall = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        levelcheck::PlayResult result =
            levelcheck::playLevel(level, *player, seed++, levelcheck::PlayOptions());
        game += result.gameSeconds;
        wall += result.wallSeconds;
    }
    levelcheck::finishPlays();
    state.counters["game_s"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["realtime_ratio"] = wall > 0 ? game / wall : 0;
}

void BM_LevelCheckPlannerPlay(benchmark::State& state) { playLevels(state, "planner"); }
BENCHMARK(BM_LevelCheckPlannerPlay)->Arg(3)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_LevelCheckLookaheadPlay(benchmark::State& state) { playLevels(state, "lookahead"); }
BENCHMARK(BM_LevelCheckLookaheadPlay)->Arg(3)->Arg(8)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
