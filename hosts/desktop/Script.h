#pragma once
// Input scripts: timed taps, drags, key presses and screenshots, one per line.
//
//   # comment (also after a line's fields)
//   1.50 tap 320 480                  a tap at a design point
//   2.0 drag 320 480 320 200 0.5      a drag from one point to another over 0.5 s
//   4.0 key back                      the back key (Escape); also menu, tab, backtab, enter,
//                                     space, left, right, up, down, p, 0-9 (Keys.h)
//   6.0 screenshot out.png            a PNG of the frame drawn at that time
//   7.0 window 800 800                a window run: the window resized (window units)
//   8.0 click 400 300                 a window run: a mouse click at a window position,
//                                     through the window's own mapping to the game
//
// Times are seconds of game time since start-up (fixed steps, so a script plays the same
// at any speed). Points are design points, y up. Events run in time order, ties in file
// order.
//
// A script is bounded so a run always ends: at most kMaxScriptBytes, events and the ends
// of drags at most kMaxScriptSeconds after start-up, points within kMaxScriptPoint of the
// origin.
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace desktop {

constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr double kMaxScriptSeconds = 3600;
constexpr double kMaxScriptPoint = 100000;

struct ScriptEvent {
    enum class Kind { Tap, Drag, Key, Screenshot, Window, Click };
    double time = 0;
    Kind kind = Kind::Tap;
    platform::Vec2 from;  // tap point, drag start; window size, click position
    platform::Vec2 to;    // drag end
    double duration = 0;  // drag
    int keyCode = 0;      // key
    std::string path;     // screenshot
    int line = 0;         // where it came from
};

struct ScriptParse {
    bool ok = false;
    std::vector<ScriptEvent> events;  // sorted by time
    std::string error;                // "<source>:<line>: <what is wrong>" when not ok
};

// `sourceName` names the script in error messages (usually its path).
ScriptParse parseScript(const std::string& text, const std::string& sourceName);
// Reads and parses a file; an unreadable file is an error like a bad line.
ScriptParse loadScript(const std::string& path);
// The first event that only a window run can play (window, click), or null.
const ScriptEvent* firstWindowEvent(const std::vector<ScriptEvent>& events);

}  // namespace desktop
