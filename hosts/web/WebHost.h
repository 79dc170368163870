#pragma once
// The browser host: the game as WebAssembly in a page (index.html beside it).
//
// The page mounts the profile folder (IndexedDB), reads it back, makes sure no other tab
// plays on the same profile, and fetches the data pack before main() runs. Then the host
// opens the profile store, the canvas (letterboxed to the page, devicePixelRatio sharp),
// the silent stand-in for sound and the host bridge, and starts the game; the browser's
// animation frames drive fixed steps of 1/60 s. A hidden page is the game's background, a
// shown one its foreground; the back gesture and Escape are the back key; the first tap
// or key starts the sound. Every flush that writes the profile is copied to IndexedDB.
namespace web {

// Where the page puts the data pack and the browser-kept profile folder.
constexpr const char* kDataRoot = "/data";
constexpr const char* kProfilePath = "/profile/profile.sqlite";

// Starts the game and hands the frame loop to the browser; 1 when it cannot start (the
// page has been told why).
int runWeb();

}  // namespace web
