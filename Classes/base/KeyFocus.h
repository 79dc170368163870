#pragma once
// Playing the screens from the keyboard: a visible focus that Tab and the arrows move over
// the buttons of the topmost dialog (or of the screen when none is open), Enter or Space
// pressing the focused one, and Escape pressing the topmost dialog's close button.
// A dialog may mark one button as its default (markDefault): it comes first in the focus
// order and Enter presses it while nothing else is focused (a start dialog's Play, a
// question's safe answer).
//
// Nothing here knows a screen: a button is "of the topmost dialog" when it is drawn above
// the last full-window button (the invisible "kong.png" catcher every dialog is modal
// through), and a dialog's close button is the one named kEscapeButton. A key press presses
// a button by tapping its centre through the event dispatcher, so it does exactly what a
// tap there would (and nothing when something covers it).
//
// One KeyFocus lives for the process (AppDelegate installs it); it hears keys after the
// screens' own listeners, which stop the keys they use (the board's cursor keys).
#include <vector>

#include "platform/base/Ref.h"

namespace platform {
class Button;
class Event;
class EventListenerKeyboard;
class LayerColor;
class Node;
}  // namespace platform

namespace keys {

// The name a dialog gives its close (or back) button: Escape presses it.
constexpr const char* kEscapeButton = "escape";

// Makes `button` the default of its dialog (see above).
void markDefault(platform::Button* button);
bool isDefault(const platform::Button* button);

// The buttons a key may press now, the defaults first, then in draw order: visible in the
// whole tree, touch-enabled and enabled, drawn above the last full-window button (itself
// excluded).
std::vector<platform::Button*> focusableButtons();
// The last full-window button a touch would meet (a dialog's modal catcher), or null.
platform::Button* topBlocker();
// Presses the front-most focusable button named kEscapeButton; false when there is none.
bool pressEscapeButton();
// Taps the centre of `button` as a player would.
void press(platform::Button* button);

class KeyFocus final {
public:
    static KeyFocus& getInstance();
    // Registers the keyboard listener (once; again after the director was reset).
    void install();
    // The focused button, or null (none yet, or it went away).
    platform::Button* focused() const;
    // Moves the focus by `step` buttons (wrapping); shows the ring.
    void move(int step);
    // Presses the focused button, or the default when none is focused; false when neither.
    bool pressFocused();
    // Hides the ring and forgets the focus (the mouse was used, the screen changed).
    void clear();

private:
    KeyFocus() = default;
    void onKey(int keyCode, platform::Event* event);
    void showRing();

    platform::RefPtr<platform::Button> m_focused;
    platform::RefPtr<platform::Node> m_ring;
    platform::EventListenerKeyboard* m_listener = nullptr;  // held by the dispatcher
};

}  // namespace keys
