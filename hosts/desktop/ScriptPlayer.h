#pragma once
// Plays a parsed script against the event dispatcher as game time passes.
//
// Before each step the host calls dispatchInputDue with the game time the step starts at;
// after the step (the frame is drawn) it asks for the screenshots now due. A drag begins
// at its time, moves on every later step and ends on the first step at or after its end.
// Every scripted touch has an id of its own, so a tap during a drag is a second finger.
#include <functional>
#include <string>
#include <vector>

#include "hosts/desktop/Script.h"

namespace platform {
class EventDispatcher;
}

namespace desktop {

class ScriptPlayer final {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    // Plays the window and click lines (a window host); without one they are skipped.
    void setWindowActions(std::function<void(const ScriptEvent&)> play) { m_windowActions = std::move(play); }
    void dispatchInputDue(double time, platform::EventDispatcher& dispatcher);
    // Screenshot paths whose time is at or before `time`, in script order; each once.
    std::vector<std::string> takeScreenshotsDue(double time);
    // Every event has been played and no drag is still down.
    bool finished() const;

private:
    struct ActiveDrag {
        ScriptEvent event;
        int touchId;
    };

    std::vector<ScriptEvent> m_input;
    std::vector<ScriptEvent> m_screenshots;
    std::size_t m_nextInput = 0;
    std::size_t m_nextScreenshot = 0;
    std::vector<ActiveDrag> m_drags;
    int m_nextTouchId = 1;
    std::function<void(const ScriptEvent&)> m_windowActions;
};

}  // namespace desktop
