#pragma once
// What the game may ask of the window it runs in. A host with a window installs one; on a
// phone, headless and in tests there is none (get() is null) and the game offers no window
// settings.
namespace platform {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual bool isFullscreen() const = 0;
    virtual void setFullscreen(bool fullscreen) = 0;

    // The host's window control, or null. The host keeps ownership and removes it (set(nullptr))
    // before it goes.
    static WindowControl* get();
    static void set(WindowControl* control);
};

}  // namespace platform
