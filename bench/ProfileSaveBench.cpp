// The profile's once-a-second save with many level records, on a store file: nothing changed
// since the last save (the common second), and one record changed (a pass). Each save writes
// only what changed, so neither should grow with the number of records beyond a walk of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameSingletons.h"
#include "data/EManual.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

// A profile file holding `records` level records, loaded into a fresh EManual.
EManual* profileWithRecords(int records, const testing_support::TempDir& dir) {
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    store.close();
    if (dir.path().empty() || !store.open(dir.path() + "/profile.sqlite")) {
        std::fprintf(stderr, "bench: no profile file could be opened\n");
        std::exit(1);
    }
    store.setBoolForKey("isExisted", true);
    for (int level = 0; level < records; ++level)
        store.setIntegerForKey("LEVEL" + std::to_string(level), 1000);
    store.flush();
    destroyGameSingletons();
    return EManual::getInstance();
}

void BM_ProfileSaveUnchanged(benchmark::State& state) {
    platform::LogCapture quiet(true);
    const testing_support::TempDir dir("starfall-bench-profile");
    EManual* profile = profileWithRecords(static_cast<int>(state.range(0)), dir);
    for (auto _ : state) profile->save();
    destroyGameSingletons();
    platform::KeyValueStore::getInstance().close();
}
BENCHMARK(BM_ProfileSaveUnchanged)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_ProfileSaveOnePass(benchmark::State& state) {
    platform::LogCapture quiet(true);
    const testing_support::TempDir dir("starfall-bench-profile");
    EManual* profile = profileWithRecords(static_cast<int>(state.range(0)), dir);
    int score = 1000;
    for (auto _ : state) {
        profile->m_mapLevelScore[7] = ++score;
        profile->save();
    }
    destroyGameSingletons();
    platform::KeyValueStore::getInstance().close();
}
BENCHMARK(BM_ProfileSaveOnePass)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
