#pragma once
// The window as the player left it: its size, position and fullscreen switch, kept in the
// user's config folder ($XDG_CONFIG_HOME/starfall/window.conf, else ~/.config/...), not in
// the profile: it belongs to this machine's screens, not to the player's progress.
//
// The file is a few "key=value" lines. A missing file is a first start; a line that cannot
// be read is logged and ignored, so a damaged file costs at most the window's place.
#include <string>

namespace desktop {

struct WindowState {
    bool hasPlace = false;  // x and y were remembered
    int x = 0, y = 0;       // the windowed position (desktop coordinates)
    int width = 0;          // the windowed size in window units; 0: not remembered
    int height = 0;
    bool maximised = false;
    bool fullscreen = false;
};

// $XDG_CONFIG_HOME/starfall/window.conf (an absolute XDG_CONFIG_HOME only), else
// ~/.config/starfall/window.conf.
std::string windowStatePath();
WindowState parseWindowState(const std::string& text, const std::string& sourceName);
std::string formatWindowState(const WindowState& state);
// A missing or unreadable file gives the default state.
WindowState loadWindowState(const std::string& path);
// Written to a temporary file and renamed over the old one; false with a log line on failure.
bool saveWindowState(const std::string& path, const WindowState& state);

// The window's size in window units for a game of the given points on a display with the
// given usable area: the largest that fits 95% of it, or the remembered size when that still
// fits the display (a window never opens larger than its display).
struct WindowSize {
    int width, height;
};
WindowSize openingSize(float designWidth, float designHeight, int usableWidth, int usableHeight,
                       const WindowState& remembered);

}  // namespace desktop
