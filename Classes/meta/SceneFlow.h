#pragma once
// The scene changes between screens. The loading screen opens the first screen after it: the
// title, unless the host asked for something else (one level straight away, the art
// gallery). The level screen and the result screens go back to the level map through here.
#include <functional>

namespace platform {
class Scene;
}

namespace flow {

using SceneFactory = std::function<platform::Scene*()>;
using LevelMapFactory = std::function<platform::Scene*(bool normal)>;

// Set by the host before start-up; null (the default) is the title screen.
void setFirstScreen(SceneFactory factory);
platform::Scene* createFirstScreen();
// Replaces the running scene with the level map (arrival after a passed level when false).
void openLevelMap(bool normal);
// Replaces the map a test does not want to build; null (the default) is the level map.
void setLevelMap(LevelMapFactory factory);
// Forgets both choices (teardown between tests and runs).
void reset();

}  // namespace flow
