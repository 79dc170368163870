#pragma once
// The level configuration read from "level/levelPoint.xml" and the state of the run in
// progress. A process-wide singleton; the board rules and the screens read and change the
// public fields directly or through the accessors.
//
// The level file is read again by every init() (nothing is cached), through LevelFile, which
// says how its numbers and lists read. A missing number counts as 0, a missing array as
// empty; a level number without a dictionary is one logged error and an empty level.
// Nothing here crashes on a bad file.
#include <cstdint>
#include <map>

#include "data/LevelFile.h"
#include "platform/base/Ref.h"

// One monster of a level: the run score it absorbs, the piece type it ignores (0: none) and
// two values that are stored and not read.
struct MONSTER {
    int32_t iScore = 0;
    int32_t iIngore = 0;
    int32_t iValue3 = 0;
    int32_t iValue4 = 0;
};

class EGameData final : public platform::Ref {
public:
    static constexpr const char* kLevelFile = LevelFile::kFile;
    // Target code of "killMosterNum": monsters to defeat.
    static constexpr int kMonsterTarget = 3000;

    // Created on first use: run-state defaults and "MaxLevel" of the level file.
    static EGameData* getInstance();
    // Releases the singleton; the next getInstance() reads the file again.
    static void destroyInstance();
    static bool hasInstance() { return s_Instance != nullptr; }

    ~EGameData() override;

    // Loads level `level` (0-based); starts a fresh run of it.
    void init(int level);
    // Drops the monsters, sets every layout cell to −1, water marks and weights to 0, clears
    // the targets and the monster total. Leaves the other run-state fields alone.
    void reset();

    // Steps left: m_iStps − m_iRunSteps, never negative.
    int getStep() const;
    // Score of the current monster, 1 when there is no monster with that number.
    int getMonsterScore() const;
    // Piece type the current monster ignores, 0 when there is none.
    int getMonsterIngore() const;
    // Run score still needed to defeat the current monster. Advances the monster sequence:
    // each defeated monster lowers the kill target (posting
    // notice::kRefreshLevelPoint) and posts notice::kChangeMonster.
    int getNeedScore();

    virtual int getStps() const { return m_iStps; }
    virtual void setStps(int steps) { m_iStps = steps; }
    virtual int getRunSteps() const { return m_iRunSteps; }
    virtual void setRunSteps(int steps) { m_iRunSteps = steps; }
    virtual int getRunScore() const { return m_iRunScore; }
    virtual void setRunScore(int score) { m_iRunScore = score; }
    virtual int getScore() const { return m_iScore; }
    virtual void setScore(int score) { m_iScore = score; }
    virtual float getGameTime() const { return m_fGameTime; }
    virtual void setGameTime(float seconds) { m_fGameTime = seconds; }
    virtual float getRunningTime() const { return m_fRunningTime; }
    virtual void setRunningTime(float seconds) { m_fRunningTime = seconds; }
    virtual int getHitsTimes() const { return m_iHitsTimes; }
    virtual void setHitsTimes(int times) { m_iHitsTimes = times; }
    virtual int getHitsEnergy() const { return m_iHitsEnergy; }
    virtual void setHitsEnergy(int energy) { m_iHitsEnergy = energy; }
    virtual int getMaxLevel() const { return m_iMaxLevel; }
    virtual void setMaxLevel(int levels) { m_iMaxLevel = levels; }
    virtual int getNowLevel() const { return m_iNowLevel; }
    virtual void setNowLevel(int level) { m_iNowLevel = level; }

    // --- configuration of the loaded level
    int32_t m_iSetting[9][9];                 // [row][column] cell codes; −1 = random piece
    int32_t m_iBlisters[9][9];                // [row][column]; 1 = water cell
    int32_t m_iStarScore[3];                  // run score for one, two and three stars
    int32_t m_iProbability[7];                // weights of piece types 1–6; entry 0 is always 0
    bool m_bNoSetting = false;                // the level has no fixed layout
    std::map<int32_t, MONSTER> m_mapMonster;  // by number from 1
    std::map<int32_t, int32_t> m_mapTarget;   // target code → remaining count (> 0 when read)

    // --- run state
    int32_t m_iNowMonster = 0;
    int32_t m_iStps = 20;
    int32_t m_iRunSteps = 0;
    int32_t m_iRunScore = 0;
    int32_t m_iScore = 0;  // monster total
    float m_fGameTime = 60.0f;
    float m_fRunningTime = 0;
    int32_t m_iHitsTimes = 0;
    int32_t m_iHitsEnergy = 0;
    int32_t m_iMaxLevel = 0;
    int32_t m_iNowLevel = 0;

    static int32_t m_iMaxHitsEnergy;  // 20

private:
    EGameData();
    // Lowers the kill target by one while it is above 0, posting the refresh.
    void countMonsterKill();

    static EGameData* s_Instance;
};
