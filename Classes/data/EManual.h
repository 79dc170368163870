#pragma once
// The player's profile: gold, lives and their regeneration clock, the five item counts, the
// best score of every finished level and two first-time flags. It lives in the key-value
// store. Screens read the fields; what a level, a pass or a purchase does to them is one named
// operation here, and the once-a-second bookkeeping (open/update) makes every change durable
// and regenerates lives.
#include <cstdint>
#include <map>

#include "platform/base/Ref.h"

namespace platform {
class KeyValueStore;
}

class EManual final : public platform::Ref {
public:
    // What a profile can hold. Values read from the store are brought into these ranges (a
    // hand-edited file cannot make them overflow), and sums stop at the top.
    static constexpr int kMaxLife = 30;
    static constexpr int kMaxGold = 999999999;
    static constexpr int kMaxItems = 999;
    static constexpr int kLifeSeconds = 600;
    static constexpr int kItemCount = 5;
    // Host reward codes the profile acts on.
    static constexpr int kRewardGold = 103;
    static constexpr int kRewardSteps = 302;
    static constexpr int kRewardGoldAmount = 150;
    static constexpr int kRewardStepsAmount = 5;
    // Lives a level costs: taken at its first move, given back when it is passed.
    static constexpr int kLevelLives = 5;
    // The out-of-lives popup sells one level's lives for this much gold.
    static constexpr int kLivesPrice = 40;

    // Creates the profile on first use (loads it from the store) and returns it.
    static EManual* getInstance();
    // Drops the singleton (tests): unschedules it and removes its observer.
    static void destroyInstance();
    static bool hasInstance() { return s_Instance != nullptr; }

    bool init();
    void initProData();
    void loadProData();
    // Writes what changed since the last save (the numbers and the level scores), then
    // flushes the store.
    void save();
    // Starts the once-a-second bookkeeping on the director's scheduler.
    void open();
    void update(float dt);
    void HaveInGame();
    void HaveExitGame();
    // The notice::kHostCallBack observer: the host's reward code.
    void switchStateChanged(platform::Ref* object);

    // Whether the lives pay for starting a level.
    bool canPayForLevel() const;
    // The level's first move takes its lives; a level opened without the start dialog's check
    // stops the count at zero rather than going negative.
    void chargeLevel();
    // A passed level gives its lives back, up to the cap, and keeps them at once.
    void refundLevel();
    // While the lives are full the regeneration clock follows the wall clock, so the next life
    // is counted from the moment one is spent.
    void holdLifeClockWhileFull();
    // Whether `level` has a best score, i.e. was passed before.
    bool hasPassed(int level) const;
    // The lowest level without a best score: the one to play next, even when a later level
    // was passed first (--level plays any).
    int firstUnpassedLevel() const;
    // Keeps a pass of `level` with `score` (the best score never goes down) and pays `gold`,
    // stored at once.
    void recordPass(int level, int score, int gold);
    // Buys one of item `item` for `price` gold and stores it at once; false (nothing changes)
    // when the item is unknown or the gold falls short.
    bool buyItem(int item, int price);
    // Whether kLevelLives more lives stay within the cap.
    bool canBuyLives() const;
    // Buys kLevelLives lives for kLivesPrice gold and stores them at once; false (nothing
    // changes) when the gold falls short or the lives would pass the cap.
    bool buyLives();
    // Uses one of item `item`; a count never goes below zero.
    void useItem(int item);
    // Adds `gold`, stopping at kMaxGold.
    void addGold(int gold);
    // The current time in Unix seconds.
    static int64_t now();

    std::map<int, int> m_mapLevelScore;
    bool m_bVideoPending = false;
    bool m_bFirstInGame = false;
    // Times are Unix seconds in 64 bits: they pass 2^31 in 2038.
    int64_t m_iVideoTime = 0;
    bool m_bFirstExitGame = false;
    int64_t m_iFirstInLevel = 0;
    int64_t m_iAddLifeTime = 0;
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
    // The level scores as the store holds them, so a save writes only the changed ones.
    std::map<int, int> m_mapSavedScore;

    static EManual* s_Instance;
};
