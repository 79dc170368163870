#include "hosts/web/FirstFinger.h"

#include <SDL.h>

namespace web {

bool FirstFinger::keep(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            if (m_down) return false;
            m_down = true;
            m_finger = event.tfinger.fingerId;
            return true;
        case SDL_FINGERMOTION:
            return m_down && event.tfinger.fingerId == m_finger;
        case SDL_FINGERUP:
            if (!m_down || event.tfinger.fingerId != m_finger) return false;
            m_down = false;
            return true;
        default:
            return true;
    }
}

}  // namespace web
