#pragma once
// The player's profile: gold, lives and their regeneration clock, the five item counts, the
// best score of every finished level and two first-time flags. It lives in the key-value
// store; screens read and change the fields directly, and the once-a-second bookkeeping
// (open/update) makes every change durable and regenerates lives.
#include <map>

#include "platform/base/Ref.h"

namespace platform {
class KeyValueStore;
}

class EManual final : public platform::Ref {
public:
    static constexpr int kMaxLife = 30;
    static constexpr int kLifeSeconds = 600;
    static constexpr int kItemCount = 5;
    // Host reward codes the profile acts on.
    static constexpr int kRewardGold = 103;
    static constexpr int kRewardSteps = 302;
    static constexpr int kRewardGoldAmount = 150;
    static constexpr int kRewardStepsAmount = 5;

    // Creates the profile on first use (loads it from the store) and returns it.
    static EManual* getInstance();
    // Drops the singleton (tests): unschedules it and removes its observer.
    static void destroyInstance();

    bool init();
    void initProData();
    void loadProData();
    // Writes the numbers and the level scores, then flushes the store.
    void save();
    // Starts the once-a-second bookkeeping on the director's scheduler.
    void open();
    void update(float dt);
    void HaveInGame();
    void HaveExitGame();
    // The notice::kHostCallBack observer: the host's reward code.
    void switchStateChanged(platform::Ref* object);

    std::map<int, int> m_mapLevelScore;
    bool m_bVideoPending = false;
    bool m_bFirstInGame = false;
    int m_iVideoTime = 0;
    bool m_bFirstExitGame = false;
    int m_iFirstInLevel = 0;
    int m_iAddLifeTime = 0;
    int m_iLife = 0;
    int m_iGold = 0;
    int m_iItem[kItemCount] = {0, 0, 0, 0, 0};
    platform::KeyValueStore* m_pStore = nullptr;

private:
    EManual() = default;
    ~EManual() override;

    // Milliseconds since the last tick. A member rather than a function static, so a fresh
    // profile (tests, destroyInstance) starts counting from zero.
    float m_fTickMilliseconds = 0;

    static EManual* s_Instance;
};
