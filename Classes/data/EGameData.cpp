#include "data/EGameData.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "data/LevelFile.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"

using platform::ValueMap;

EGameData* EGameData::s_Instance = nullptr;
int32_t EGameData::m_iMaxHitsEnergy = 20;

namespace {

// Up to 9 rows of up to 9 values; anything beyond is ignored.
void readGrid(const ValueMap& dict, const char* key, int32_t (&grid)[9][9]) {
    std::vector<std::string> rows = LevelFile::strings(dict, key);
    for (std::size_t row = 0; row < rows.size() && row < 9; ++row) {
        std::vector<int> values = LevelFile::numberList(rows[row]);
        for (std::size_t column = 0; column < values.size() && column < 9; ++column) {
            grid[row][column] = values[column];
        }
    }
}

}  // namespace

EGameData* EGameData::getInstance() {
    if (!s_Instance) {
        s_Instance = new (std::nothrow) EGameData();
        if (!s_Instance) PLATFORM_REPORT("EGameData::getInstance new memory error");
    }
    return s_Instance;
}

void EGameData::destroyInstance() {
    if (!s_Instance) return;
    EGameData* instance = s_Instance;
    s_Instance = nullptr;
    instance->release();
}

EGameData::EGameData() {
    std::memset(m_iSetting, 0xff, sizeof(m_iSetting));  // −1 everywhere: random pieces
    std::memset(m_iBlisters, 0, sizeof(m_iBlisters));
    std::memset(m_iStarScore, 0, sizeof(m_iStarScore));
    std::memset(m_iProbability, 0, sizeof(m_iProbability));
    m_iMaxLevel = LevelFile::read(kLevelFile).levelCount();
}

EGameData::~EGameData() = default;

void EGameData::reset() {
    m_mapMonster.clear();
    for (auto& row : m_iSetting)
        for (int32_t& cell : row) cell = -1;
    std::memset(m_iBlisters, 0, sizeof(m_iBlisters));
    std::memset(m_iProbability, 0, sizeof(m_iProbability));
    m_iScore = 0;
    m_mapTarget.clear();
}

void EGameData::init(int level) {
    m_iNowLevel = level;
    reset();

    const LevelFile file = LevelFile::read(kLevelFile);
    const ValueMap* found = file.level(level);
    if (!found) {
        platform::logError("EGameData::init: %s has no dictionary \"level%d\"; the level is empty",
                           kLevelFile, level);
    }
    // An absent level reads as an empty dictionary: no layout, no targets, no steps.
    static const ValueMap kEmpty;
    const ValueMap& dict = found ? *found : kEmpty;

    m_bNoSetting = LevelFile::strings(dict, "setting").empty();
    readGrid(dict, "setting", m_iSetting);
    readGrid(dict, "blisters", m_iBlisters);

    std::vector<std::string> monsters = LevelFile::strings(dict, "monster");
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        MONSTER& monster = m_mapMonster[static_cast<int32_t>(i + 1)];
        std::vector<int> values = LevelFile::numberList(monsters[i]);
        int32_t* fields[] = {&monster.iScore, &monster.iIngore, &monster.iValue3, &monster.iValue4};
        for (std::size_t j = 0; j < values.size() && j < 4; ++j) *fields[j] = values[j];
        // The level's score is the monsters' sum: a score below 0, or one that would carry
        // the sum past an int, is cut to fit (two of 2000000000 wrapped around).
        const int32_t room = INT32_MAX - m_iScore;
        if (monster.iScore < 0 || monster.iScore > room) {
            const int32_t fitted = monster.iScore < 0 ? 0 : room;
            platform::logError(
                "EGameData::init: level %d, monster %zu: score %d cut to %d so the level's total fits", level,
                i + 1, monster.iScore, fitted);
            monster.iScore = fitted;
        }
        m_iScore += monster.iScore;
    }

    m_iHitsTimes = 0;
    m_iHitsEnergy = 0;
    m_fRunningTime = 0;
    m_fGameTime = 1000.0f;
    m_iStps = LevelFile::number(dict, "MaxStep");
    m_iRunSteps = 0;

    std::vector<int> stars = LevelFile::numbers(dict, "starScore");
    for (std::size_t i = 0; i < stars.size() && i < 3; ++i) m_iStarScore[i] = stars[i];

    int code = 1;
    for (int value : LevelFile::numbers(dict, "DelElement")) {
        if (value > 0) m_mapTarget[code] = value;
        ++code;
    }

    static const struct {
        const char* key;
        int code;
    } kSingleTargets[] = {{"ice", 8},         {"wood", 11},
                          {"water", 13},      {"clod", 10},
                          {"fruitNum", 1001}, {"foodNum0", 2002},
                          {"foodNum1", 2003}, {"foodNum2", 2004},
                          {"foodNum3", 2005}, {"killMosterNum", kMonsterTarget}};
    for (const auto& target : kSingleTargets) {
        int value = LevelFile::number(dict, target.key);
        if (value > 0) m_mapTarget[target.code] = value;
    }

    std::vector<int> weights = LevelFile::numbers(dict, "Probabily");
    for (std::size_t i = 0; i < weights.size() && i < 6; ++i) m_iProbability[i + 1] = weights[i];

    m_iRunScore = 0;
    m_iNowMonster = 1;
}

int EGameData::getStep() const {
    // m_iRunSteps can drop below zero, because the free-steps reward subtracts from it: 20 steps
    // with −5 used leaves 25. Only overspending is cut to 0.
    int left = m_iStps - m_iRunSteps;
    return left < 0 ? 0 : left;
}

int EGameData::getMonsterScore() const {
    auto it = m_mapMonster.find(m_iNowMonster);
    return it == m_mapMonster.end() ? 1 : it->second.iScore;
}

int EGameData::getMonsterIngore() const {
    auto it = m_mapMonster.find(m_iNowMonster);
    return it == m_mapMonster.end() ? 0 : it->second.iIngore;
}

void EGameData::countMonsterKill() {
    auto it = m_mapTarget.find(kMonsterTarget);
    // A target that reaches 0 stays in the map, so this check keeps later kills from making it
    // negative or posting again.
    if (it == m_mapTarget.end() || it->second <= 0) return;
    --it->second;
    platform::NotificationCenter::getInstance().postNotification(notice::kRefreshLevelPoint);
}

int EGameData::getNeedScore() {
    if (m_iScore - m_iRunScore < 0) {
        countMonsterKill();
        return 0;
    }
    // The total is at least the run score here, so once no later monster is left, need cannot be
    // negative and the loop ends.
    while (true) {
        int rest = 0;
        for (auto it = m_mapMonster.upper_bound(m_iNowMonster); it != m_mapMonster.end(); ++it) {
            rest += it->second.iScore;
        }
        // With monsters of 100, 200 and 300 and a run score of 150, monster 1 gives 600 − 150 −
        // 500 = −50 and is passed; monster 2 gives 600 − 150 − 300 = 150, which is returned.
        int need = m_iScore - m_iRunScore - rest;
        if (need > 0) return need;
        // Advanced before the notice goes out, so an observer that asks for the monster's score or
        // ignored piece gets the next one. After the last monster the number has no entry, and
        // those getters fall back to 1 and 0.
        ++m_iNowMonster;
        countMonsterKill();
        platform::NotificationCenter::getInstance().postNotification(notice::kChangeMonster);
        if (need == 0) return 0;
    }
}
