#pragma once
// Advertisements through the host activity's bridge class, and the host's inbound reward
// callback. Keeps no state: every call only forwards to platform::Host.
//
// Full-screen kinds, telling the host where a request comes from. The two rewarded ones come
// back through rewardCallback with their own codes: the shop's video as EManual::kRewardGold
// (103), the free steps as EManual::kRewardSteps (302).
enum AdvertisementKind {
    kAdStartUp = 1,
    kAdLeaveLevel = 2,
    kAdLevelPassed = 3,
    kAdTitleBackKey = 4,
    kAdShopVideo = 5,
    kAdFreeSteps = 6,
};

class Advertisement final {
public:
    static Advertisement* sharedAdvertisement();
    static void destroyInstance();
    static bool hasInstance() { return s_Instance != nullptr; }

    bool init() { return true; }
    void OpenFullScreen(int kind);
    void OpenBanner();
    void CloseBanner();
    // Asks the host to end the game ("onExit").
    void ExitGame();

    // Entry point for the host's reward result; may be called from any thread. Logs
    // "Callback:%d" and posts notice::kHostCallBack with a platform::Integer carrying the code on the
    // next frame.
    static void rewardCallback(int code);

private:
    Advertisement() = default;
    static Advertisement* s_Instance;
};
