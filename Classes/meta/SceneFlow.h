#pragma once
// The scene changes between screens that are not yet all built. The loading screen opens the
// first screen after it; until the title screen exists that is the scene the host asks for
// (one level, or the art gallery). The level map is reached from the level screen and the
// result screens; until it exists it is the same first screen.
#include <functional>

namespace platform {
class Scene;
}

namespace flow {

using SceneFactory = std::function<platform::Scene*()>;

// Set by the host before start-up; null leaves an empty menu scene.
void setFirstScreen(SceneFactory factory);
platform::Scene* createFirstScreen();
// Replaces the running scene with the level map (arrival after a passed level when false).
void openLevelMap(bool normal);
// Forgets the host's choice (teardown between tests and runs).
void reset();

}  // namespace flow
