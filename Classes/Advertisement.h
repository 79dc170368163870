#pragma once
// Advertisements through the host activity's bridge class, and the host's inbound reward
// callback. Keeps no state: every call only forwards to platform::Host.
//
// Full-screen kinds: 1 start-up, 2 leaving a level, 3 a level passed, 4 the back key on the
// title screen, 5 the shop's rewarded video, 6 the add-steps popup's free steps.

// The host's bridge class, in JNI form.
constexpr const char* kHostBridgeClass = "org/starfall/GameBridge";

class Advertisement final {
public:
    static Advertisement* sharedAdvertisement();
    static void destroyInstance();  // tests

    bool init() { return true; }
    void OpenFullScreen(int kind);
    void OpenBanner();
    void CloseBanner();
    // Asks the host to end the game ("onExit").
    void ExitGame();

    // Entry point for the host's reward result; may be called from any thread. Logs
    // "Callback:%d" and posts "CallBack" with a platform::Integer carrying the code on the
    // next frame.
    static void rewardCallback(int code);

private:
    Advertisement() = default;
    static Advertisement* s_Instance;
};
