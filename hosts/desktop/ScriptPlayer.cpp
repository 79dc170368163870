#include "hosts/desktop/ScriptPlayer.h"

#include <algorithm>

#include "platform/app/EventDispatcher.h"

namespace desktop {

using platform::TouchPhase;
using platform::TouchPoint;
using platform::Vec2;

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) {
    for (auto& event : events) {
        if (event.kind == ScriptEvent::Kind::Screenshot) {
            m_screenshots.push_back(std::move(event));
        } else {
            m_input.push_back(std::move(event));
        }
    }
}

void ScriptPlayer::dispatchInputDue(double time, platform::EventDispatcher& dispatcher) {
    // Drags already down move first, so a drag that started last step makes progress now.
    for (auto it = m_drags.begin(); it != m_drags.end();) {
        const ScriptEvent& drag = it->event;
        double end = drag.time + drag.duration;
        if (time >= end) {
            dispatcher.dispatchTouches(TouchPhase::Moved, {TouchPoint{it->touchId, drag.to}});
            dispatcher.dispatchTouches(TouchPhase::Ended, {TouchPoint{it->touchId, drag.to}});
            it = m_drags.erase(it);
            continue;
        }
        float fraction = static_cast<float>((time - drag.time) / drag.duration);
        Vec2 at = drag.from + (drag.to - drag.from) * fraction;
        dispatcher.dispatchTouches(TouchPhase::Moved, {TouchPoint{it->touchId, at}});
        ++it;
    }

    while (m_nextInput < m_input.size() && m_input[m_nextInput].time <= time) {
        const ScriptEvent& event = m_input[m_nextInput++];
        switch (event.kind) {
            case ScriptEvent::Kind::Tap:
                dispatcher.tap(event.from, m_nextTouchId++);
                break;
            case ScriptEvent::Kind::Drag: {
                int id = m_nextTouchId++;
                dispatcher.dispatchTouches(TouchPhase::Began, {TouchPoint{id, event.from}});
                m_drags.push_back(ActiveDrag{event, id});
                break;
            }
            case ScriptEvent::Kind::Key:
                dispatcher.dispatchKey(event.keyCode, true);
                dispatcher.dispatchKey(event.keyCode, false);
                break;
            case ScriptEvent::Kind::Window:
            case ScriptEvent::Kind::Click:
                if (m_windowActions) m_windowActions(event);
                break;
            case ScriptEvent::Kind::Screenshot:
                break;
        }
    }
}

std::vector<std::string> ScriptPlayer::takeScreenshotsDue(double time) {
    std::vector<std::string> due;
    while (m_nextScreenshot < m_screenshots.size() && m_screenshots[m_nextScreenshot].time <= time) {
        due.push_back(m_screenshots[m_nextScreenshot++].path);
    }
    return due;
}

bool ScriptPlayer::finished() const {
    // The input cursor passes a drag as soon as it begins, so the active drags are checked too.
    return m_nextInput >= m_input.size() && m_nextScreenshot >= m_screenshots.size() && m_drags.empty();
}

}  // namespace desktop
