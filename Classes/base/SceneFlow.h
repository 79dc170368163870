#pragma once
// The scene changes between screens, as one seam every wing calls through. The screens
// themselves live in wings above this one, so the game's root fills the seam in at start-up
// (installSceneFlow); a wing that opens another screen never includes it.
//
// The loading screen opens the first screen after it: the title, unless the host asked for
// something else (one level straight away, the art gallery).
#include <functional>

namespace platform {
class Scene;
}

namespace flow {

using SceneFactory = std::function<platform::Scene*()>;
using LevelMapFactory = std::function<platform::Scene*(bool normal)>;

// The game's screens, as the root builds them. Each may return null (a screen that could not
// be built); the flow then leaves the running scene as it is.
struct Screens {
    SceneFactory title;
    LevelMapFactory levelMap;
    SceneFactory level;  // the level EGameData is set to
};
void setScreens(Screens screens);

// Replaces the running scene with the title.
void openTitle();
// Replaces the running scene with the level map (arrival after a passed level when false).
void openLevelMap(bool normal);
// Replaces the running scene with the level EGameData is set to.
void openLevel();

// Set by the host before start-up; null (the default) is the title screen.
void setFirstScreen(SceneFactory factory);
// The screen the loading screen opens; never null while any scene can be built.
platform::Scene* createFirstScreen();

// Replaces the map a test does not want to build; null (the default) is the game's map.
void setLevelMap(LevelMapFactory factory);
// Forgets the host's and tests' choices and the game's screens (teardown between runs).
void reset();

}  // namespace flow
