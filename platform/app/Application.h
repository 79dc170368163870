#pragma once
// The hooks a host drives. The game implements them (its app delegate); the desktop host
// and the tests call them.

namespace platform {

class Application {
public:
    virtual ~Application() = default;
    // The host has made its drawing surface; returns whether the game started.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The window lost the keyboard focus (another window was chosen); the game goes on
    // running. Hosts without windows never call it.
    virtual void applicationDidLoseFocus() {}
};

}  // namespace platform
