/*
 * Checks how a level is read from its plist file into the game data, and how the data behaves when
 * it is loaded again, reset or given incomplete files. A test writes a small level file or uses
 * the committed one, init() reads the chosen level, and the public fields are compared with the
 * text. All of it goes through one EGameData singleton, so values from an earlier load would show
 * up in the next if init() did not clear them. The later tests feed missing keys, wrong types and
 * broken files, which must end in an empty level.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/EGameData.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "support/game/TestLevel.h"

using testing_support::LevelKeys;
using testing_support::LevelRows;
using testing_support::TestLevelContents;

namespace {

using Targets = std::map<int32_t, int32_t>;

class GameData : public testing_support::TestLevelFixture {
protected:
    EGameData* data() { return EGameData::getInstance(); }
    // Puts the committed level file of tests/rules/levels first on the search paths.
    void useCommittedLevels() {
        platform::FileUtils::getInstance().setSearchPaths({testing_support::testFile("rules/levels")});
    }
    // A cell of -1 has no piece set by the level and is left to chance.
    void expectRowRandom(int row) {
        for (int column = 0; column < 9; ++column) EXPECT_EQ(data()->m_iSetting[row][column], -1) << row;
    }
    platform::LogCapture log;
};

TEST_F(GameData, AFullLevelIsReadIntoLayoutMonstersTargetsAndWeights) {
    useCommittedLevels();
    data()->init(0);
    EGameData& level = *data();

    EXPECT_EQ(level.getMaxLevel(), 3);
    EXPECT_FALSE(level.m_bNoSetting);
    const int32_t row2[9] = {1001, 1002, 2002, 2003, 2004, 2005, 10001, 10002, 10009};
    for (int column = 0; column < 9; ++column) EXPECT_EQ(level.m_iSetting[2][column], row2[column]);
    EXPECT_EQ(level.m_iSetting[1][2], 8);
    EXPECT_EQ(level.m_iSetting[1][7], -1);
    for (int row = 4; row < 9; ++row) expectRowRandom(row);
    EXPECT_EQ(level.m_iBlisters[0][0], 1);
    EXPECT_EQ(level.m_iBlisters[0][8], 1);
    EXPECT_EQ(level.m_iBlisters[0][2], 0);
    EXPECT_EQ(level.m_iBlisters[5][5], 0);

    ASSERT_EQ(level.m_mapMonster.size(), 2u);
    const MONSTER& first = level.m_mapMonster.at(1);
    EXPECT_EQ(first.iScore, 300);
    EXPECT_EQ(first.iIngore, 2);
    EXPECT_EQ(first.iValue3, 7);
    EXPECT_EQ(first.iValue4, 9);
    EXPECT_EQ(level.m_mapMonster.at(2).iScore, 500);
    EXPECT_EQ(level.m_mapMonster.at(2).iIngore, 0);
    // The level's score is the sum over its monsters, 300 + 500.
    EXPECT_EQ(level.getScore(), 800);

    EXPECT_EQ(level.getStps(), 25);  // written as a plist integer
    EXPECT_EQ(level.m_iStarScore[0], 1000);
    EXPECT_EQ(level.m_iStarScore[1], 2500);
    EXPECT_EQ(level.m_iStarScore[2], 4000);
    EXPECT_EQ(
        level.m_mapTarget,
        (Targets{{1, 10}, {3, 15}, {8, 4}, {10, 2}, {13, 3}, {1001, 1}, {2002, 1}, {2005, 2}, {3000, 2}}));
    // The six weights in the file go to types 1 to 6. Type 0 has none in the file and stays 0.
    const int32_t weights[7] = {0, 20, 20, 20, 20, 10, 9};
    for (int type = 0; type < 7; ++type) EXPECT_EQ(level.m_iProbability[type], weights[type]) << type;
}

// Every counter is first given a value that differs from its starting one, so a field that init()
// forgot would keep it and fail below.
TEST_F(GameData, InitStartsAFreshRun) {
    loadLevel({}, {{"MaxStep", "18"}, {"monster", "300"}});
    EGameData& level = *data();
    level.setRunScore(900);
    level.setRunSteps(7);
    level.m_iNowMonster = 4;
    level.setHitsTimes(3);
    level.setHitsEnergy(5);
    level.setRunningTime(12);
    level.setGameTime(1);

    level.init(0);
    EXPECT_EQ(level.getRunScore(), 0);
    EXPECT_EQ(level.getRunSteps(), 0);
    EXPECT_EQ(level.m_iNowMonster, 1);
    EXPECT_EQ(level.getStps(), 18);
    EXPECT_EQ(level.getHitsTimes(), 0);
    EXPECT_EQ(level.getHitsEnergy(), 0);
    EXPECT_EQ(level.getRunningTime(), 0.0f);
    EXPECT_EQ(level.getGameTime(), 1000.0f);
    EXPECT_EQ(level.getNowLevel(), 0);
    EXPECT_EQ(level.getScore(), 300);
}

TEST_F(GameData, ANewSingletonHasTheStartingValuesAndTheFilesLevelCount) {
    useCommittedLevels();
    EGameData& fresh = *data();
    // The level count is already there before any init(), so creating the singleton reads it from
    // the file.
    EXPECT_EQ(fresh.getMaxLevel(), 3);
    EXPECT_EQ(fresh.m_iNowMonster, 0);
    EXPECT_EQ(fresh.getStps(), 20);
    EXPECT_EQ(fresh.getGameTime(), 60.0f);
    EXPECT_EQ(fresh.getScore(), 0);
    EXPECT_FALSE(fresh.m_bNoSetting);
    EXPECT_EQ(EGameData::m_iMaxHitsEnergy, 20);
}

// The position in DelElement gives the target's key, counted from 1, and only numbers above 0
// become targets. In "0,0,12" the 12 is third and gets key 3. In "0,,12" the empty field vanishes,
// as with strtok, and 12 gets key 2. In "-4,7" the first number is dropped but still takes up
// position 1. As with atoi, "3x" reads as 3 and "abc" as 0.
TEST_F(GameData, ListsAreSplitLikeStrtokAndNumbersReadLikeAtoi) {
    struct Case {
        const char* key;
        const char* value;
        Targets targets;
    } const cases[] = {
        {"DelElement", "0,0,12", {{3, 12}}},
        {"DelElement", "0,,12", {{2, 12}}},
        {"DelElement", ",,5,", {{1, 5}}},
        {"DelElement", "-4,7", {{2, 7}}},
        {"DelElement", "3x,4", {{1, 3}, {2, 4}}},
        {"ice", "0", {}},
        {"wood", "abc", {}},
        {"wood", "  6", {{11, 6}}},
        {"clod", "9 pieces", {{10, 9}}},
        {"killMosterNum", "-2", {}},
        {"foodNum2", "", {}},
    };
    for (const Case& c : cases) {
        loadLevel({}, {{c.key, c.value}});
        EXPECT_EQ(data()->m_mapTarget, c.targets) << c.key << " = \"" << c.value << "\"";
    }
}

TEST_F(GameData, MissingRowsAndValuesStayRandomAndExtraOnesAreIgnored) {
    // Seven rows for a board of nine: the third is empty, so it stays random, and so do the last
    // two, which are missing.
    loadLevel({"1,2,3", "4,4,4,4,4,4,4,4,4,5,5", "", "6,,6", "1", "1", "1"});
    EGameData& level = *data();
    EXPECT_FALSE(level.m_bNoSetting);
    EXPECT_EQ(level.m_iSetting[0][2], 3);
    EXPECT_EQ(level.m_iSetting[0][3], -1);
    EXPECT_EQ(level.m_iSetting[1][8], 4);  // the tenth and eleventh values go nowhere
    expectRowRandom(2);
    EXPECT_EQ(level.m_iSetting[3][0], 6);
    EXPECT_EQ(level.m_iSetting[3][1], 6);  // the empty field is skipped
    EXPECT_EQ(level.m_iSetting[3][2], -1);
    expectRowRandom(7);
    expectRowRandom(8);

    // Eleven rows are two more than the board has. The ninth must still be filled to its last
    // cell.
    loadLevel(LevelRows(11, "2,2,2,2,2,2,2,2,2"));
    EXPECT_EQ(data()->m_iSetting[8][8], 2);
}

TEST_F(GameData, AnEmptyLayoutMeansARandomBoard) {
    // Fills the first row so that the second load has something to clear. On fresh data the check
    // would pass even if nothing were cleared.
    loadLevel({"1,1,1,1,1,1,1,1,1"});
    loadLevel({});
    EXPECT_TRUE(data()->m_bNoSetting);
    for (int row = 0; row < 9; ++row) expectRowRandom(row);
}

// Each list is one value too long, and the last value must go nowhere. The monster's score is its
// first value, 1, so the level's score is 1 as well.
TEST_F(GameData, OnlyThreeStarsSixWeightsAndFourMonsterValuesAreRead) {
    loadLevel(
        {}, {{"starScore", "10,20,30,40"}, {"Probabily", "10,10,10,10,10,10,39"}, {"monster", "1,2,3,4,5"}});
    EGameData& level = *data();
    EXPECT_EQ(level.m_iStarScore[2], 30);
    EXPECT_EQ(level.m_iProbability[6], 10);
    EXPECT_EQ(level.m_iProbability[0], 0);
    const MONSTER& monster = level.m_mapMonster.at(1);
    EXPECT_EQ(monster.iValue4, 4);
    EXPECT_EQ(level.getScore(), 1);
}

TEST_F(GameData, LoadingALevelAgainGivesTheSameConfigurationWithoutTheOldMonsters) {
    loadLevel({"1,2,3"}, {{"monster", "300,2;500"}, {"DelElement", "0,0,12"}, {"ice", "3"}});
    EGameData& level = *data();
    // Changes one target and one cell the way play would, so the reload has to put 12 back as
    // target 3 and -1 back into the cell.
    level.m_mapTarget[3] = 1;  // played a while
    level.m_iSetting[5][5] = 4;
    level.init(0);
    EXPECT_EQ(level.m_mapTarget, (Targets{{3, 12}, {8, 3}}));
    EXPECT_EQ(level.m_iSetting[5][5], -1);
    // Two and not four: monsters added to those of the first load would also double the score of
    // 800.
    EXPECT_EQ(level.m_mapMonster.size(), 2u);
    EXPECT_EQ(level.getScore(), 800);
}

// Reset clears what was read about monsters, targets, layout and weights, but keeps the step
// limit, the current monster and the progress of the run.
TEST_F(GameData, ResetClearsTheConfigurationAndTheMonsterTotalOnly) {
    loadLevel({"1,2,3"}, {{"monster", "300;500"}, {"Probabily", "50,49"}, {"MaxStep", "12"}});
    EGameData& level = *data();
    level.m_iBlisters[1][1] = 1;
    level.setRunScore(50);
    level.reset();
    EXPECT_TRUE(level.m_mapMonster.empty());
    EXPECT_TRUE(level.m_mapTarget.empty());
    EXPECT_EQ(level.getScore(), 0);
    EXPECT_EQ(level.m_iSetting[0][0], -1);
    EXPECT_EQ(level.m_iBlisters[1][1], 0);
    EXPECT_EQ(level.m_iProbability[1], 0);
    EXPECT_EQ(level.getRunScore(), 50);
    EXPECT_EQ(level.getStps(), 12);
    EXPECT_EQ(level.m_iNowMonster, 1);
}

TEST_F(GameData, MissingKeysReadAsZeroAndEmpty) {
    TestLevelContents contents;
    // The rows are given here but "setting" is also in the omit list, so the file lacks the key
    // and the board is random.
    contents.setting = {"1,2,3"};
    contents.keys = {{"ice", "5"}};
    contents.omit = {"setting",   "blisters",   "monster", "MaxStep",
                     "starScore", "DelElement", "wood",    "Probabily"};
    loadLevelContents(contents);
    EGameData& level = *data();
    EXPECT_TRUE(level.m_bNoSetting);
    EXPECT_EQ(level.m_iSetting[0][0], -1);
    EXPECT_TRUE(level.m_mapMonster.empty());
    EXPECT_EQ(level.getStps(), 0);
    EXPECT_EQ(level.m_mapTarget, (Targets{{8, 5}}));
    EXPECT_EQ(level.m_iProbability[1], 0);
    // Missing keys are a normal case and must not be logged as errors.
    EXPECT_EQ(log.count("", platform::LogLevel::Error), 0);
}

TEST_F(GameData, ALevelWithoutADictionaryIsOneLoggedErrorAndAnEmptyLevel) {
    useCommittedLevels();
    // Level 0 is loaded first so that its targets, monsters and steps would be seen if the failed
    // load of level 1 left them in place.
    data()->init(0);
    data()->init(1);
    EGameData& level = *data();
    EXPECT_EQ(log.count("level1", platform::LogLevel::Error), 1);
    EXPECT_EQ(level.getNowLevel(), 1);
    EXPECT_TRUE(level.m_bNoSetting);
    EXPECT_TRUE(level.m_mapTarget.empty());
    EXPECT_TRUE(level.m_mapMonster.empty());
    EXPECT_EQ(level.getStps(), 0);
    EXPECT_EQ(level.m_iProbability[1], 0);
    EXPECT_EQ(level.m_iNowMonster, 1);

    // The failed load has no lasting effect: the next level in the same file is read as usual.
    data()->init(2);
    EXPECT_EQ(level.getStps(), 30);
    EXPECT_TRUE(level.m_bNoSetting);
}

TEST_F(GameData, ALevelEntryThatIsNoDictionaryIsOneLoggedLineAndAnEmptyLevel) {
    // The file itself is well formed, but the entry for level0 is a string where a dictionary is
    // needed.
    testing_support::writeLevelFile(tempDir(),
                                    "<plist><dict><key>MaxLevel</key><string>1</string>"
                                    "<key>level0</key><string>25</string></dict></plist>");
    data()->init(0);
    EXPECT_EQ(log.count("", platform::LogLevel::Warning), 1);
    EXPECT_EQ(log.count("level0", platform::LogLevel::Error), 1);
    EXPECT_TRUE(data()->m_bNoSetting);
    EXPECT_EQ(data()->getStps(), 0);
}

TEST_F(GameData, AMalformedOrMissingFileGivesAnEmptyLevelInsteadOfACrash) {
    // The text breaks off inside a closing tag, so the parser cannot finish. Even the level count
    // that came before the break is not used and reads as 0.
    testing_support::writeLevelFile(tempDir(), "<plist><dict><key>MaxLevel</key><string>4</str");
    EXPECT_EQ(data()->getMaxLevel(), 0);
    data()->init(0);
    EXPECT_TRUE(data()->m_mapTarget.empty());
    EXPECT_TRUE(data()->m_bNoSetting);
    EXPECT_GE(log.count("", platform::LogLevel::Error), 1);

    // From here on there is no file to find at all. The level number asked for is still recorded,
    // and the level is empty.
    platform::FileUtils::getInstance().setSearchPaths({});
    platform::FileUtils::getInstance().setDataRoot(tempDir() + "/nowhere");
    data()->init(3);
    EXPECT_EQ(data()->getNowLevel(), 3);
    EXPECT_TRUE(data()->m_mapMonster.empty());
}

}  // namespace
