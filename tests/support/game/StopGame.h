#pragma once
// The end of a test that ran the game's screens.

namespace testing_support {

// The game stopped (stopGame: the director and its scenes, the scene flow, the singletons) and
// the atlases and armatures the test loaded forgotten, so the next test starts from a fresh
// process state.
void stopGameAndForgetAssets();

}  // namespace testing_support
