// Level files whose monster scores do not add up inside an int: each score is cut so the
// level's total fits, with a log line, instead of the sum wrapping around (undefined).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/EGameData.h"
#include "platform/base/Log.h"
#include "support/game/TestLevel.h"

namespace {

class GameDataHardening : public testing_support::TestLevelFixture {};

TEST_F(GameDataHardening, MonsterScoresAreCutSoTheLevelsTotalFits) {
    struct Case {
        const char* monsters;
        int first, second, total, logged;
    } cases[] = {
        {"2000000000;2000000000", 2000000000, INT_MAX - 2000000000, INT_MAX, 1},
        {"2147483647;1", INT_MAX, 0, INT_MAX, 1},
        {"-2000000000;-2000000000", 0, 0, 0, 2},
        {"300;500", 300, 500, 800, 0},
    };
    EGameData& data = *EGameData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monsters);
        loadLevel({}, {{"monster", c.monsters}});
        platform::LogCapture log;
        data.init(0);
        ASSERT_EQ(data.m_mapMonster.size(), 2u);
        EXPECT_EQ(data.m_mapMonster.at(1).iScore, c.first);
        EXPECT_EQ(data.m_mapMonster.at(2).iScore, c.second);
        EXPECT_EQ(data.getScore(), c.total);
        EXPECT_EQ(log.count("cut to", platform::LogLevel::Error), c.logged);
        // The score still to make for the current monster stays a sum of what fits.
        EXPECT_GE(data.getNeedScore(), 0);
    }
}

}  // namespace
