#pragma once
// The desktop host: starts the game (or the gallery) in a window or headless and runs the
// frame loop until the window closes, the game ends itself, or the asked frames are done.
//
// Start-up order: the data root, the profile store, the view with the frame size, the
// renderer, sound (unless muted or headless), the host bridge with the game's reward
// entry, then the application's launch. When the game's first scene draws nothing (a
// placeholder) the gallery is shown in its place.
#include <string>

#include "hosts/desktop/CommandLine.h"

namespace desktop {

// Returns the process's exit code (see CommandLine.h). `executablePath` locates the
// built data pack when --data is not given.
int runDesktop(const Options& options, const std::string& executablePath);

// The data pack: the built one nearest the executable (its build directory's "data"), else
// the installed one (<prefix>/share/starfall beside <prefix>/games), else $STARFALL_DATA,
// else "build/data" under the current directory; "" when there is none.
std::string findDataPack(const std::string& executablePath);

// The profile when --profile is not given: "starfall/profile.sqlite" in the user's data
// directory (platform::FileUtils::userDataDirectory).
std::string defaultProfilePath();

// The window's pixels per design point when --scale is not given: the largest scale that
// fits the design size into 95% of the usable screen.
float fitScale(float designWidth, float designHeight, int usableWidth, int usableHeight);

}  // namespace desktop
