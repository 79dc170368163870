#pragma once
// Fills in the scene flow's screens (the title, the level map, a level), so the wings that open
// one another's screens never include each other. The application does it at start-up; test
// fixtures that walk between screens do it in their set-up.
void installSceneFlow();
