#pragma once
// The game's application hooks: start-up, background and foreground.
#include "platform/app/Application.h"

class AppDelegate final : public platform::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidLoseFocus() override;
};
