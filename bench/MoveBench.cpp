// The rules' move and marks as a running game meets them: the art loaded, the pieces in a
// running level scene (observing their notices), time advanced between moves so animations
// finish as in play. Each move is timed on its own with two clock reads (tens of nanoseconds)
// instead of the benchmark's pause and resume (microseconds); the marks are timed in one batch
// over prepared boards so no single board's branches are learnt. A fresh board every few
// moves: the props the moves leave are never fired, and a board full of them has small groups.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "BenchLevelScene.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "platform/base/Log.h"
#include "support/game/BoardTest.h"

namespace {

using bench::largestGroupCell;
using bench::LevelScene;
using testing_support::BoardLayout;
using Clock = std::chrono::steady_clock;

// The screen's part of a move, untimed: removed pieces leave, fallen and new ones stand in
// their cells, and a third of a second passes (marks, refresh timers, the score label).
void settle(LevelScene& scene, EItemList& removed, EItemList& moved) {
    for (const auto& item : removed) item->removeFromParent();
    for (const auto& item : moved) {
        EItemBaseLogic* state = item->getEItemBaseLogic();
        item->setPosition(state->getTargetPosition());
        if (!item->getParent()) scene.layer().addChild(item.get(), item->getLocalZOrder());
        state->setNewItem(false);
    }
    removed.clear();
    moved.clear();
    for (int frame = 0; frame < 20; ++frame) scene.step();
}

// `touch` on the largest group of a random board, then `drop`, in a running level scene.
void BM_MoveInRunningScene(benchmark::State& state) {
    constexpr int kMovesPerBoard = 10;
    platform::LogCapture quiet;
    std::unique_ptr<LevelScene> scene;
    EItemList removed;
    EItemList moved;
    std::size_t pieces = 0;
    int moves = 0;
    for (auto _ : state) {
        if (moves++ % kMovesPerBoard == 0) {
            scene.reset();
            scene = std::make_unique<LevelScene>(
                BoardLayout::filled(-1),
                testing_support::LevelKeys{{"MaxStep", "100000000"}, {"ice", "9"}, {"monster", "100000"}},
                1'700'000'000.0 + moves);
        }
        EItemLogic& logic = *scene->layer().getItemLogic();
        platform::Vec2 position = logic.getItemPosition(largestGroupCell(logic));
        int count = 0;
        int itemKind = EItemLogic::kNoItem;
        Clock::time_point start = Clock::now();
        logic.touch(position, removed, count, itemKind, 0);
        int created = logic.drop(moved);
        Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        benchmark::DoNotOptimize(created);
        pieces += removed.size();
        settle(*scene, removed, moved);
        quiet.clear();
    }
    state.counters["removed"] =
        benchmark::Counter(static_cast<double>(pieces), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MoveInRunningScene)->UseManualTime()->Iterations(3000);

// The group-size marks over 64 random boards (and over boards that are one group of 81).
void marksOverBoards(benchmark::State& state, int code) {
    platform::LogCapture quiet;
    LevelScene scene(BoardLayout::filled(code));  // art loaded, the clock fake
    constexpr int kBoards = 64;
    std::vector<platform::RefPtr<EItemLogic>> boards;
    for (int i = 0; i < kBoards; ++i) {
        platform::Clock::advance(1.0);  // the rules seed from the clock's second
        boards.push_back(EItemLogic::create());
    }
    quiet.clear();
    for (auto _ : state) {
        for (auto& board : boards) board->upCover();
    }
    state.SetItemsProcessed(state.iterations() * kBoards);
}
void BM_MarksOnRandomBoards(benchmark::State& state) { marksOverBoards(state, -1); }
void BM_MarksOnOneColourBoards(benchmark::State& state) { marksOverBoards(state, 1); }
BENCHMARK(BM_MarksOnRandomBoards)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarksOnOneColourBoards)->Unit(benchmark::kMicrosecond);

}  // namespace
