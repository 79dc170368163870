// One frame of the level scene with a full board, drawn into a recording target: idle, and in
// the middle of a move (two bombs side by side: a 5 × 5 blast of 26 pieces, its effect, the
// shake, bursts and hits flying to the monster). The budget is a third of a millisecond.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/iFormula.h"
#include "bridge/Advertisement.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "level/EGameScene.h"
#include "level/EItemLayer.h"
#include "meta/SceneFlow.h"
#include "platform/app/Director.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "support/RecordingTarget.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

namespace {

using testing_support::BoardLayout;

constexpr float kFrame = 1.0f / 60;
// A level without a new-player guide.
constexpr int kLevel = 3;

// The fixture's asset loader, reached from outside a test.
struct Assets : testing_support::LevelSceneTest {
    using LevelSceneTest::loadSharedAssets;
};

const std::string& levelDir() {
    static std::string dir;
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "starfall-bench-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        dir = made ? made : "/tmp";
    }
    return dir;
}

class LevelScene {
public:
    // A running level scene on `layout` (a full board), past its opening.
    explicit LevelScene(const BoardLayout& layout) {
        using namespace platform;
        Director::reset();
        Director& director = Director::getInstance();
        director.setView(View::create("bench", Size(640, 1136)));
        director.setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
        Clock::setFake(1'700'000'000.0);
        Audio::set(std::make_unique<RecordingAudio>());
        KeyValueStore::getInstance().close();  // in memory: a bench touches no profile
        FileUtils::getInstance().setDataRoot(testing_support::dataDir());
        static bool loaded = false;
        if (!loaded) {
            Assets::loadSharedAssets();
            loaded = true;
        }
        testing_support::writeTestLevel(levelDir(), kLevel, layout.rows(),
                                        {{"ice", "9"}, {"monster", "100000"}});
        m_scene = EGameScene::create();
        for (Node* child : m_scene->getChildren())
            if (auto* layer = dynamic_cast<EItemLayer*>(child)) m_layer = layer;
        director.runWithScene(m_scene.get());
        for (int frame = 0; frame < 330; ++frame) step();  // 5.5 s: board in, overlay and popup gone
    }
    ~LevelScene() {
        m_layer.reset();
        m_scene.reset();
        platform::Director::reset();
        platform::AutoreleasePool::instance().clear();
        EManual::destroyInstance();
        ESound::destroyInstance();
        Advertisement::destroyInstance();
        TalkingData::destroyInstance();
        iFormula::destroyInstance();
        flow::reset();
        EGameData::destroy();
        platform::Audio::set(nullptr);
        platform::Clock::useSystem();
    }
    void step() {
        platform::Clock::advance(kFrame);
        platform::Director::getInstance().step(kFrame);
    }
    EItemLayer& layer() { return *m_layer; }

private:
    platform::RefPtr<EGameScene> m_scene;
    platform::RefPtr<EItemLayer> m_layer;
};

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
