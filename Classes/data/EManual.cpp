#include "data/EManual.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "base/ECreate.h"
#include "base/Notices.h"
#include "data/EGameData.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"

EManual* EManual::s_Instance = nullptr;

namespace {

const char* const kExisted = "isExisted";
const char* const kFirstExitGame = "FirstExitGame";
const char* const kFirstInGame = "FirstInGame";
const char* const kFirstInLevel = "FirstInLevel";
const char* const kAddLifeTime = "AddLifeTime";
const char* const kLife = "Life";
const char* const kGold = "GOLD";
const int kFirstRunLife = 99;

const char* const kLevelPrefix = "LEVEL";

std::string itemKey(int index) { return "ITEM" + std::to_string(index + 1); }
std::string levelKey(int level) { return kLevelPrefix + std::to_string(level); }

// The level number of a "LEVEL<n>" key as this profile writes it (decimal digits, no sign and
// no leading zero, within int), or -1.
int levelOfKey(const std::string& key) {
    const std::string digits = key.substr(std::strlen(kLevelPrefix));
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return -1;
    int64_t level = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        level = level * 10 + (c - '0');
    }
    return level > INT_MAX ? -1 : static_cast<int>(level);
}

// A stored time brought into what the clock can hold (a hand edit could make the life
// arithmetic overflow).
int64_t clampTime(int64_t seconds) { return std::clamp<int64_t>(seconds, 0, platform::Clock::kLatestSecond); }

}  // namespace

int64_t EManual::now() { return platform::Clock::seconds(); }

EManual* EManual::getInstance() {
    return eSingleton(s_Instance, "EManual", "getInstance", [] { return new (std::nothrow) EManual(); });
}

void EManual::destroyInstance() {
    if (!s_Instance) return;
    EManual* profile = s_Instance;
    s_Instance = nullptr;
    profile->release();
}

EManual::~EManual() {
    platform::NotificationCenter::getInstance().removeAllObservers(this);
    platform::Director::getInstance().getScheduler().unscheduleUpdate(this);
}

bool EManual::init() {
    m_pStore = &platform::KeyValueStore::getInstance();
    // The key's presence marks a profile that exists: a value a hand edit made odd must not
    // start the profile over.
    if (!m_pStore->hasKey(kExisted)) {
        initProData();
        m_pStore->setBoolForKey(kExisted, true);
        m_pStore->flush();
    }
    loadProData();
    platform::NotificationCenter::getInstance().addObserver(
        this, notice::kHostCallBack, [this](platform::Ref* object) { switchStateChanged(object); });
    return true;
}

void EManual::initProData() {
    const int64_t start = now();
    m_pStore->setBoolForKey(kFirstExitGame, false);
    m_pStore->setBoolForKey(kFirstInGame, false);
    m_pStore->setInteger64ForKey(kFirstInLevel, start);
    m_pStore->setInteger64ForKey(kAddLifeTime, start);
    m_pStore->setIntegerForKey(kLife, kFirstRunLife);
    m_pStore->setIntegerForKey(kGold, 0);
    for (int i = 0; i < kItemCount; ++i) m_pStore->setIntegerForKey(itemKey(i), 0);
}

void EManual::loadProData() {
    m_bFirstExitGame = m_pStore->getBoolForKey(kFirstExitGame, false);
    m_bFirstInGame = m_pStore->getBoolForKey(kFirstInGame, false);
    // Every value is brought into its range as it is read: a missing key (-1) or a hand edit
    // (gold -100, lives 500) becomes the nearest value the game can hold, said in the log.
    auto inRange = [this](const char* key, int64_t value, int64_t low, int64_t high) {
        const int64_t held = std::clamp(value, low, high);
        if (held != value && m_pStore->hasKey(key))
            platform::logWarning("EManual: \"%s\" holds %lld; read as %lld", key,
                                 static_cast<long long>(value), static_cast<long long>(held));
        return held;
    };
    m_iFirstInLevel = clampTime(m_pStore->getInteger64ForKey(kFirstInLevel, 0));
    m_iAddLifeTime = clampTime(m_pStore->getInteger64ForKey(kAddLifeTime, -1));
    m_iGold = static_cast<int>(inRange(kGold, m_pStore->getInteger64ForKey(kGold, -1), 0, kMaxGold));
    // Above the cap is not worth a log line: the first run stores 99 and the start brings it to 30.
    m_iLife = static_cast<int>(std::clamp<int64_t>(m_pStore->getInteger64ForKey(kLife, -1), 0, kMaxLife));

    // Lives earned while the game was closed; the part of a period not yet full carries over.
    // A life clock ahead of the wall clock (the device's time was set back) earns nothing
    // rather than taking lives away, but it still comes back by whole periods: left in the
    // future, it would hold back every new life until the wall clock caught up with it.
    const int64_t periods = (now() - m_iAddLifeTime) / kLifeSeconds;  // towards zero
    m_iAddLifeTime += periods * kLifeSeconds;
    const int64_t earned = std::max<int64_t>(periods, 0);
    m_iLife = static_cast<int>(std::min<int64_t>(m_iLife + earned, kMaxLife));

    for (int i = 0; i < kItemCount; ++i) {
        const std::string key = itemKey(i);
        m_iItem[i] =
            static_cast<int>(inRange(key.c_str(), m_pStore->getInteger64ForKey(key, -1), 0, kMaxItems));
    }

    // Every level's record, in whatever order the levels were passed (--level plays any).
    m_mapLevelScore.clear();
    for (const std::string& key : m_pStore->keysStartingWith(kLevelPrefix)) {
        const int level = levelOfKey(key);
        const int64_t score = m_pStore->getInteger64ForKey(key, -1);
        if (level < 0) {
            platform::logWarning("EManual: \"%s\" is no level's record; ignored", key.c_str());
            continue;
        }
        if (score == -1) continue;  // a level without a score
        m_mapLevelScore[level] = static_cast<int>(inRange(key.c_str(), score, 0, INT_MAX));
    }
    m_mapSavedScore = m_mapLevelScore;
}

void EManual::save() {
    // The store skips a number that has not changed; the level records, which can be many,
    // are compared here with what the last save wrote, so only the changed ones are written.
    m_pStore->setInteger64ForKey(kFirstInLevel, m_iFirstInLevel);
    m_pStore->setInteger64ForKey(kAddLifeTime, m_iAddLifeTime);
    m_pStore->setIntegerForKey(kGold, m_iGold);
    m_pStore->setIntegerForKey(kLife, m_iLife);
    for (int i = 0; i < kItemCount; ++i) m_pStore->setIntegerForKey(itemKey(i), m_iItem[i]);
    auto saved = m_mapSavedScore.begin();
    for (const auto& [level, score] : m_mapLevelScore) {
        while (saved != m_mapSavedScore.end() && saved->first < level) ++saved;
        if (saved != m_mapSavedScore.end() && saved->first == level && saved->second == score) continue;
        m_pStore->setIntegerForKey(levelKey(level), score);
        m_mapSavedScore[level] = score;  // an insertion leaves `saved` valid
    }
    // Durable now: a kill right after a saved change keeps it.
    m_pStore->flush();
}

void EManual::open() {
    platform::Scheduler& scheduler = platform::Director::getInstance().getScheduler();
    scheduler.unscheduleUpdate(this);
    scheduler.scheduleUpdate(this, 1, false, [this](float dt) { update(dt); });
}

void EManual::update(float dt) {
    m_fTickMilliseconds += dt * 1000.0f;
    if (m_fTickMilliseconds <= 1000.0f) return;
    const int64_t current = now();
    if (current - m_iAddLifeTime > kLifeSeconds - 1) {
        if (m_iLife < kMaxLife) {
            m_iLife += 1;
            save();
        }
        m_iAddLifeTime = current;
    }
    // What is left over above a second is dropped on purpose: the tick only needs to be
    // roughly once a second.
    m_fTickMilliseconds = 0;
    save();
}

void EManual::HaveInGame() {
    m_bFirstInGame = true;
    m_pStore->setBoolForKey(kFirstInGame, true);
    m_pStore->flush();
}

void EManual::HaveExitGame() {
    m_bFirstExitGame = true;
    m_pStore->setBoolForKey(kFirstExitGame, true);
    m_pStore->flush();
}

void EManual::switchStateChanged(platform::Ref* object) {
    auto* code = dynamic_cast<platform::Integer*>(object);
    if (!code) {
        platform::logError("switchStateChanged: a \"CallBack\" without a code, ignored");
        return;
    }
    platform::log("switchStateChanged:%d", code->getValue());
    switch (code->getValue()) {
        case kRewardGold:
            addGold(kRewardGoldAmount);
            m_bVideoPending = !m_bVideoPending;
            // Gold the player has just earned is kept even if the app dies before the next tick.
            save();
            break;
        case kRewardSteps: {
            EGameData* run = EGameData::getInstance();
            run->setRunSteps(run->getRunSteps() - kRewardStepsAmount);
            platform::NotificationCenter& centre = platform::NotificationCenter::getInstance();
            centre.postNotification(notice::kAddRunStep);
            centre.postNotification(notice::kOther);
            break;
        }
        default:
            break;
    }
}

bool EManual::canPayForLevel() const { return m_iLife >= kLevelLives; }

void EManual::chargeLevel() { m_iLife = std::max(0, m_iLife - kLevelLives); }

void EManual::refundLevel() {
    m_iLife = m_iLife < kMaxLife - kLevelLives ? m_iLife + kLevelLives : kMaxLife;
    save();
}

void EManual::holdLifeClockWhileFull() {
    if (m_iLife == kMaxLife) m_iAddLifeTime = now();
}

bool EManual::hasPassed(int level) const { return m_mapLevelScore.count(level) != 0; }

int EManual::firstUnpassedLevel() const {
    int level = 0;
    for (const auto& entry : m_mapLevelScore) {
        if (entry.first > level) break;
        if (entry.first == level) ++level;
    }
    return level;
}

void EManual::recordPass(int level, int score, int gold) {
    auto best = m_mapLevelScore.find(level);
    if (best == m_mapLevelScore.end()) {
        m_mapLevelScore[level] = score;
    } else if (best->second < score) {
        best->second = score;
    }
    addGold(gold);
    // A pass is worth keeping at once, not only at the next once-a-second save.
    save();
}

bool EManual::buyItem(int item, int price) {
    if (item < 0 || item >= kItemCount || price < 0 || m_iGold < price) return false;
    if (m_iItem[item] >= kMaxItems) {
        platform::logWarning("EManual: item %d is at its cap of %d; not bought", item + 1, kMaxItems);
        return false;
    }
    m_iGold -= price;
    m_iItem[item] += 1;
    // Bought is kept, even if the game is closed before the next tick.
    save();
    return true;
}

bool EManual::canBuyLives() const { return m_iLife <= kMaxLife - kLevelLives; }

bool EManual::buyLives() {
    if (!canBuyLives() || m_iGold < kLivesPrice) return false;
    m_iGold -= kLivesPrice;
    m_iLife += kLevelLives;
    save();
    return true;
}

void EManual::useItem(int item) {
    if (item < 0 || item >= kItemCount) return;
    if (m_iItem[item] > 0) --m_iItem[item];
}

void EManual::addGold(int gold) {
    m_iGold = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(m_iGold) + gold, 0, kMaxGold));
}
