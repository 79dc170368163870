#pragma once
// Touch screens in a browser report every finger; the game plays with one. The first finger
// down is the game's touch until it lifts: the others' events are dropped here, before the
// input mapping sees them, so a second finger resting on the glass neither taps nor cancels.
#include <cstdint>

union SDL_Event;

namespace web {

class FirstFinger final {
public:
    // False for an event of a finger that is not the one playing (it is to be dropped).
    bool keep(const SDL_Event& event);
    // Forgets the finger (the page was hidden: its touch was cancelled).
    void reset() { m_down = false; }

private:
    bool m_down = false;
    std::int64_t m_finger = 0;
};

}  // namespace web
