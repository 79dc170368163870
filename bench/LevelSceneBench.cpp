// One frame of the level scene with a full board, drawn into a recording target: idle, and in
// the middle of a move (two bombs side by side: a 5 × 5 blast of 26 pieces, its effect, the
// shake, bursts and hits flying to the monster). The budget is a third of a millisecond.
#include <benchmark/benchmark.h>

#include "BenchLevelScene.h"
#include "board/EItemBase.h"
#include "platform/base/Log.h"
#include "support/RecordingTarget.h"
#include "support/game/BoardTest.h"

namespace {

using bench::LevelScene;
using testing_support::BoardLayout;

// Every cell a piece; one group so that the board is never dead.
BoardLayout idleBoard() { return BoardLayout().set({{1, 8}, {2, 8}}, 1); }

void BM_LevelSceneIdleStep(benchmark::State& state) {
    platform::LogCapture quiet;
    LevelScene scene(idleBoard());
    testing_support::RecordingTarget target;
    platform::Director::getInstance().setRenderTarget(&target);
    for (auto _ : state) {
        target.draws.clear();
        scene.step();
    }
    state.counters["draws"] = static_cast<double>(target.draws.size());
    platform::Director::getInstance().setRenderTarget(nullptr);
}
BENCHMARK(BM_LevelSceneIdleStep)->Unit(benchmark::kMicrosecond);

// The step 0.3 s into the blast: most pieces bursting, the blast playing, hits in flight.
void BM_LevelSceneStepMidMove(benchmark::State& state) {
    platform::LogCapture quiet;
    size_t draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            LevelScene scene(BoardLayout(idleBoard()).set(4, 4, 10003).set(5, 4, 10003));
            // Drawn from the tap on, so the step measured finds every cache as a running game does.
            testing_support::RecordingTarget target;
            platform::Director::getInstance().setRenderTarget(&target);
            scene.layer().touch(scene.layer().getItemLogic()->getItem(4, 4));
            for (int frame = 0; frame < 18; ++frame) {
                target.draws.clear();
                scene.step();
            }
            target.draws.clear();
            state.ResumeTiming();
            scene.step();
            state.PauseTiming();
            draws = target.draws.size();
            platform::Director::getInstance().setRenderTarget(nullptr);
        }
        quiet.clear();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_LevelSceneStepMidMove)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
