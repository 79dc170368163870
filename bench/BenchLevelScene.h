#pragma once
// A running level scene for the benches: the shared art loaded, a test level written to a
// temporary directory, the scene past its opening, time advanced with the fake clock.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameSingletons.h"
#include "board/EItemLogic.h"
#include "data/EGameData.h"
#include "level/EGameScene.h"
#include "level/EItemLayer.h"
#include "platform/app/Director.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/base/Clock.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "support/TempDir.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;
// A level without a new-player guide.
constexpr int kLevel = 3;

// The fixture's asset loader, reached from outside a test.
struct Assets : testing_support::LevelSceneTest {
    using LevelSceneTest::loadSharedAssets;
};

// The bench's level files, in a directory removed when the process ends.
inline const std::string& levelDir() {
    static const testing_support::TempDir dir("starfall-bench");
    if (dir.path().empty()) {
        std::fprintf(stderr, "bench: no temporary directory could be made\n");
        std::exit(1);
    }
    return dir.path();
}

class LevelScene {
public:
    // A running level scene on `layout`, past its opening. `keys` go to the level file; the
    // fake clock starts at `clock` (the rules seed their random pieces from its second).
    explicit LevelScene(const testing_support::BoardLayout& layout,
                        const testing_support::LevelKeys& keys = {{"ice", "9"}, {"monster", "100000"}},
                        double clock = 1'700'000'000.0) {
        using namespace platform;
        Director::reset();
        Director& director = Director::getInstance();
        director.setView(View::create("bench", Size(640, 1136)));
        director.setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
        Clock::setFake(clock);
        Audio::set(std::make_unique<RecordingAudio>());
        KeyValueStore::getInstance().close();  // in memory: a bench touches no profile
        FileUtils::getInstance().setDataRoot(testing_support::dataDir());
        static bool loaded = false;
        if (!loaded) {
            Assets::loadSharedAssets();
            loaded = true;
        }
        testing_support::writeTestLevel(levelDir(), kLevel, layout.rows(), keys);
        m_scene = EGameScene::create();
        for (Node* child : m_scene->getChildren())
            if (auto* layer = dynamic_cast<EItemLayer*>(child)) m_layer = layer;
        director.runWithScene(m_scene.get());
        for (int frame = 0; frame < 330; ++frame) step();  // 5.5 s: board in, overlay and popup gone
    }
    ~LevelScene() {
        m_layer.reset();
        m_scene.reset();
        stopGame();
        platform::Audio::set(nullptr);
        platform::Clock::useSystem();
    }
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    void step() {
        platform::Clock::advance(kFrame);
        platform::Director::getInstance().step(kFrame);
    }
    EItemLayer& layer() { return *m_layer; }

private:
    platform::RefPtr<EGameScene> m_scene;
    platform::RefPtr<EItemLayer> m_layer;
};

// The cell of a largest group on the rules' board, the move the benches time.
inline platform::Vec2 largestGroupCell(EItemLogic& logic) {
    platform::Vec2 best;
    std::size_t bestSize = 0;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            EItemList group;
            logic.getEliminateItems(platform::Vec2(column, row), group, false);
            logic.DelRepeat(group);
            if (group.size() > bestSize) {
                bestSize = group.size();
                best = platform::Vec2(column, row);
            }
        }
    }
    return best;
}

}  // namespace bench
