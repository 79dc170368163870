#pragma once
// --level N and --report FILE: the host opens one level straight after the loading screen,
// and says at the end how that level stands (for scripted runs and their tests).
#include <string>

namespace desktop {

// Whether level `level` (from 0) is in the data pack's level file and can be read; "" when it
// can, else the message for the player. Needs the data root set.
std::string checkLevel(long level);

// Makes level `level` the screen the loading screen opens: the run state loaded for that level,
// then its level scene. The profile is used as it is.
void openLevelAfterLoading(long level);

// One line, "level=N steps=S score=P targets=CODE:COUNT,..." with the steps left, the run's
// score and the targets still to collect of the level being played, or "level=none" when no
// level scene is running.
std::string levelReport();

}  // namespace desktop
