#include "data/EManual.h"

#include <algorithm>
#include <cstdint>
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

std::string itemKey(int index) { return "ITEM" + std::to_string(index + 1); }
std::string levelKey(int level) { return "LEVEL" + std::to_string(level); }

int now() { return static_cast<int>(platform::Clock::seconds()); }

}  // namespace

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
    if (!m_pStore->getBoolForKey(kExisted, false)) {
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
    int start = now();
    m_pStore->setBoolForKey(kFirstExitGame, false);
    m_pStore->setBoolForKey(kFirstInGame, false);
    m_pStore->setIntegerForKey(kFirstInLevel, start);
    m_pStore->setIntegerForKey(kAddLifeTime, start);
    m_pStore->setIntegerForKey(kLife, kFirstRunLife);
    m_pStore->setIntegerForKey(kGold, 0);
    for (int i = 0; i < kItemCount; ++i) m_pStore->setIntegerForKey(itemKey(i), 0);
}

void EManual::loadProData() {
    m_bFirstExitGame = m_pStore->getBoolForKey(kFirstExitGame, false);
    m_bFirstInGame = m_pStore->getBoolForKey(kFirstInGame, false);
    m_iFirstInLevel = m_pStore->getIntegerForKey(kFirstInLevel, 0);
    m_iAddLifeTime = m_pStore->getIntegerForKey(kAddLifeTime, -1);
    m_iGold = m_pStore->getIntegerForKey(kGold, -1);
    m_iLife = m_pStore->getIntegerForKey(kLife, -1);

    // Lives earned while the game was closed; the part of a period not yet full carries over.
    // A life clock ahead of the wall clock (the device's time was set back) earns nothing
    // rather than taking lives away, but it still comes back by whole periods: left in the
    // future, it would hold back every new life until the wall clock caught up with it.
    int64_t periods = (static_cast<int64_t>(now()) - m_iAddLifeTime) / kLifeSeconds;  // towards zero
    m_iAddLifeTime = static_cast<int>(m_iAddLifeTime + periods * kLifeSeconds);
    int64_t earned = std::max<int64_t>(periods, 0);
    m_iLife = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_iLife) + earned, kMaxLife));

    for (int i = 0; i < kItemCount; ++i) m_iItem[i] = m_pStore->getIntegerForKey(itemKey(i), -1);

    // Scores are stored level after level; the first gap ends the list.
    m_mapLevelScore.clear();
    for (int level = 0;; ++level) {
        int score = m_pStore->getIntegerForKey(levelKey(level), -1);
        if (score == -1) break;
        m_mapLevelScore[level] = score;
    }
}

void EManual::save() {
    m_pStore->setIntegerForKey(kFirstInLevel, m_iFirstInLevel);
    m_pStore->setIntegerForKey(kAddLifeTime, m_iAddLifeTime);
    m_pStore->setIntegerForKey(kGold, m_iGold);
    m_pStore->setIntegerForKey(kLife, m_iLife);
    for (int i = 0; i < kItemCount; ++i) m_pStore->setIntegerForKey(itemKey(i), m_iItem[i]);
    for (const auto& entry : m_mapLevelScore) m_pStore->setIntegerForKey(levelKey(entry.first), entry.second);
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
    int current = now();
    if (static_cast<int64_t>(current) - m_iAddLifeTime > kLifeSeconds - 1) {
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
            m_iGold += kRewardGoldAmount;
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

void EManual::recordPass(int level, int score, int gold) {
    auto best = m_mapLevelScore.find(level);
    if (best == m_mapLevelScore.end()) {
        m_mapLevelScore[level] = score;
    } else if (best->second < score) {
        best->second = score;
    }
    m_iGold += gold;
    // A pass is worth keeping at once, not only at the next once-a-second save.
    save();
}

bool EManual::buyItem(int item, int price) {
    if (item < 0 || item >= kItemCount || m_iGold < price) return false;
    m_iGold -= price;
    m_iItem[item] += 1;
    // Bought is kept, even if the game is closed before the next tick.
    save();
    return true;
}

void EManual::useItem(int item) {
    if (item < 0 || item >= kItemCount) return;
    if (m_iItem[item] > 0) --m_iItem[item];
}
