// The rules' work per move and per frame: one full move on a random board, the group-size
// marks, the dead-board test, a reshuffle of a dead board and the worst frame of update.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchLevelScene.h"
#include "board/EItemBase.h"
#include "board/EItemLogic.h"
#include "board/EItemStar.h"
#include "board/EItemStarLogic.h"
#include "board/Earray2.h"
#include "data/EGameData.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "support/TempDir.h"
#include "support/game/BoardTest.h"

namespace {

using bench::largestGroupCell;
using testing_support::BoardLayout;

// Pictures and animations are not loaded in a bench: their missing-name lines are kept here,
// and dropped at every board built, instead of flooding the output.
platform::LogCapture& quietLog() {
    static platform::LogCapture capture(true);
    return capture;
}

// A headless director (640 × 1136) and a level file in a temporary directory.
void prepare(const BoardLayout* layout) {
    quietLog().clear();
    static const testing_support::TempDir temp("starfall-bench");
    static std::string dir;
    if (dir.empty()) {
        dir = temp.path();
        if (dir.empty()) {
            std::fprintf(stderr, "bench: no temporary directory could be made\n");
            std::exit(1);
        }
        platform::Director::reset();
        platform::Director& director = platform::Director::getInstance();
        director.setView(platform::View::create("bench", platform::Size(640, 1136)));
        director.setDesignResolutionSize(640, 960, platform::ResolutionPolicy::FIXED_WIDTH);
        platform::KeyValueStore::getInstance().close();  // in memory: a bench touches no profile
    }
    testing_support::writeTestLevel(dir, 0, layout ? layout->rows() : testing_support::LevelRows{});
}

platform::RefPtr<EItemLogic> makeBoard(const BoardLayout* layout) {
    prepare(layout);
    platform::RefPtr<EItemLogic> logic = EItemLogic::create();
    logic->setOpeningAnim(false);
    return logic;
}

void BM_FullMoveOnRandomBoard(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        platform::RefPtr<EItemLogic> logic = makeBoard(nullptr);
        platform::Vec2 position = logic->getItemPosition(largestGroupCell(*logic));
        quietLog().clear();
        state.ResumeTiming();

        EItemList removed;
        EItemList moved;
        int count = 0;
        int itemKind = EItemLogic::kNoItem;
        logic->touch(position, removed, count, itemKind, 0);
        int created = logic->drop(moved);
        benchmark::DoNotOptimize(created);

        state.PauseTiming();
        removed.clear();
        moved.clear();
        logic.reset();
        platform::AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullMoveOnRandomBoard);

void BM_UpCover(benchmark::State& state) {
    platform::RefPtr<EItemLogic> logic = makeBoard(nullptr);
    for (auto _ : state) logic->upCover();
}
BENCHMARK(BM_UpCover);

void BM_UpCoverOneColour(benchmark::State& state) {
    BoardLayout layout = BoardLayout::filled(1);
    platform::RefPtr<EItemLogic> logic = makeBoard(&layout);
    for (auto _ : state) logic->upCover();
}
BENCHMARK(BM_UpCoverOneColour);

void BM_GameLockedOnDeadBoard(benchmark::State& state) {
    BoardLayout layout;
    platform::RefPtr<EItemLogic> logic = makeBoard(&layout);
    for (auto _ : state) benchmark::DoNotOptimize(logic->gameLocked());
}
BENCHMARK(BM_GameLockedOnDeadBoard);

void BM_RefreshItemOnDeadBoard(benchmark::State& state) {
    BoardLayout layout;
    platform::RefPtr<EItemLogic> logic = makeBoard(&layout);
    srand48(11);
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                auto* piece = static_cast<EItemStar*>(logic->getItem(column, row));
                piece->getEItemStarLogic()->setType(layout.at(column, row));
            }
        }
        state.ResumeTiming();
        logic->refreshItem();
    }
}
BENCHMARK(BM_RefreshItemOnDeadBoard);

// A frame of update on a random board with the marks due: the most a frame of play does.
void BM_UpdateFrameWithMarks(benchmark::State& state) {
    platform::RefPtr<EItemLogic> logic = makeBoard(nullptr);
    for (auto _ : state) {
        logic->update(0.6f);
        logic->endFlash();  // keeps the idle time from growing without end
    }
}
BENCHMARK(BM_UpdateFrameWithMarks);

}  // namespace
