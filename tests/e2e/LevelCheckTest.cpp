// starfall-levels, the real binary: every shipped level is won by the planner in a few seeded
// plays, the report and the star proposal come out, and bad input ends with a clear message
// and a non-zero exit instead of a hang.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <memory>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/LevelFile.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"
#include "support/TestFiles.h"
#include "support/game/TestLevel.h"

namespace {

namespace fs = std::filesystem;

using testing_support::readTextFile;

const std::string kShippedLevels = std::string(STARFALL_TEST_DIR) + "/../data/level/levelPoint.xml";

class LevelCheck : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::make_unique<testing_support::TempDir>("starfall-levelcheck");
        dir = m_dir->path();
        ASSERT_FALSE(dir.empty()) << "no temporary directory could be made";
    }
    void TearDown() override { m_dir.reset(); }

    // Runs starfall-levels; returns its exit code, with standard output and error kept.
    int run(const std::string& args) {
        const std::string command = "STARFALL_LOG_QUIET=1 '" + std::string(STARFALL_LEVELS_EXECUTABLE) +
                                    "' " + args + " --data '" + testing_support::dataDir() + "' >'" + dir +
                                    "/out.txt' 2>'" + dir + "/err.txt'";
        const int status = std::system(command.c_str());
        out = readTextFile(dir + "/out.txt");
        err = readTextFile(dir + "/err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string writeFile(const std::string& name, const std::string& text) const {
        return testing_support::writeTextFile(dir, name, text);
    }
    // Level -> win % of the planner rows of the table on standard output.
    std::map<int, int> plannerWinRates() const { return winRates("planner"); }
    // Level -> win % of `player`'s rows.
    std::map<int, int> winRates(const std::string& player) const {
        std::map<int, int> rates;
        const std::regex row("^\\s*(\\d+) " + player + "\\s+\\d+\\s+(\\d+)");
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::smatch m;
            if (std::regex_search(line, m, row)) rates[std::stoi(m[1])] = std::stoi(m[2]);
        }
        return rates;
    }

    std::string dir, out, err;

private:
    std::unique_ptr<testing_support::TempDir> m_dir;
};

// The files' paths take no "..": the shipped file's is made plain first.
int levelCountOf(const std::string& path) {
    return LevelFile::read(fs::weakly_canonical(path).string()).levelCount();
}

TEST_F(LevelCheck, EveryShippedLevelIsWonByTheLookaheadPlayerInAFewSeededPlays) {
    const int levels = levelCountOf(kShippedLevels);
    ASSERT_GT(levels, 0) << "the shipped level file says how many levels it holds";
    // One play each, then two more for the levels lost: a level a thinking player can win comes
    // through; one it cannot, or a file that does not read, fails here. A level takes a few
    // minutes of game time at most; a stuck play is cut short at five.
    const std::string common =
        " --player lookahead --fps 10 --jobs 2 --max-seconds 300 --file '" + kShippedLevels + "'";
    ASSERT_EQ(run("check --plays 1 --seed 1" + common), 0) << err;
    std::map<int, int> rates = winRates("lookahead");
    ASSERT_EQ(static_cast<int>(rates.size()), levels) << "every level 0 to MaxLevel-1 is played\n" << out;
    std::string lost;
    for (const auto& [level, rate] : rates)
        if (rate == 0) lost += (lost.empty() ? "" : ",") + std::to_string(level);
    if (lost.empty()) return;
    ASSERT_EQ(run("check --plays 2 --seed 2 --levels " + lost + common), 0) << err;
    for (const auto& [level, rate] : winRates("lookahead"))
        EXPECT_GT(rate, 0) << "the lookahead player lost level " << level << " in three plays (seeds 1 to 3)";
}

TEST_F(LevelCheck, APlayIsRepeatableAndTheReportHoldsTheTableAndTheCurve) {
    const std::string args =
        "check --levels 7 --plays 1 --seed 5 --jobs 2 --fps 10 --report '" + dir + "/report'";
    ASSERT_EQ(run(args), 0) << err;
    const std::string first = out.substr(0, out.find("speed:"));
    ASSERT_EQ(run(args), 0) << err;
    EXPECT_EQ(out.substr(0, out.find("speed:")), first) << "the same seeds play the same games";
    for (const char* player : {"random", "greedy", "planner", "lookahead", "casual"})
        EXPECT_NE(first.find(std::string(" 7 ") + player), std::string::npos) << player << "\n" << first;
    EXPECT_NE(out.find("times real time"), std::string::npos);

    const std::string report = readTextFile(dir + "/report/BALANCE.md");
    EXPECT_NE(report.find("| 7 | planner |"), std::string::npos) << report;
    EXPECT_NE(report.find("difficulty.png"), std::string::npos);
    EXPECT_NE(report.find("faster than real time"), std::string::npos);
    SDL_Surface* curve = IMG_Load((dir + "/report/difficulty.png").c_str());
    ASSERT_NE(curve, nullptr) << "the difficulty curve is a readable PNG";
    EXPECT_GT(curve->w, 0);
    SDL_FreeSurface(curve);
}

// The table's rows (speed line left out) in level order, whatever order the levels were played in.
std::string rowsByLevel(const std::string& table) {
    std::vector<std::string> rows;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("speed:", 0) != 0) rows.push_back(line);
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

TEST_F(LevelCheck, APlaysOutcomeDependsOnlyOnLevelPlayerAndSeed) {
    // A monster level (its hurt clock), a plain one and one with the end bonus's alternating
    // props: in one process in two orders, and spread over three processes, each play is the
    // same play.
    const std::string common = " --plays 3 --seed 11 --fps 15 --file '" + kShippedLevels + "'";
    ASSERT_EQ(run("check --levels 15,3,25 --jobs 1" + common), 0) << err;
    const std::string forwards = rowsByLevel(out);
    ASSERT_EQ(run("check --levels 25,3,15 --jobs 1" + common), 0) << err;
    EXPECT_EQ(rowsByLevel(out), forwards) << "the order of the levels in one process";
    ASSERT_EQ(run("check --levels 3,15,25 --jobs 3" + common), 0) << err;
    EXPECT_EQ(rowsByLevel(out), forwards) << "three worker processes";
}

TEST_F(LevelCheck, StarsAreThreeRisingScoresFromCasualAndLookaheadWins) {
    ASSERT_EQ(run("stars --levels 3 --plays 4"), 0) << err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(level3 starScore (\d+),(\d+),(\d+))"))) << out;
    const int one = std::stoi(m[1]), two = std::stoi(m[2]), three = std::stoi(m[3]);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    // The score bar draws a mark at s / s3 of its length: the proposed marks stand apart.
    EXPECT_LE(one, std::lround(0.6 * three));
    EXPECT_LE(two, std::lround(0.8 * three));
}

TEST_F(LevelCheck, TheShippedStarMarksStandApartOnTheScoreBar) {
    const std::string xml = readTextFile(kShippedLevels);
    static const std::regex stars(R"(<key>starScore</key>\s*<string>(\d+),(\d+),(\d+)</string>)");
    int levels = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), stars), end; it != end; ++it, ++levels) {
        const double one = std::stod((*it)[1]), two = std::stod((*it)[2]), three = std::stod((*it)[3]);
        // 234 points of bar: marks about 20 points tall must be 10 % of the bar apart.
        EXPECT_GE((two - one) / three, 0.1) << "level " << levels << ": " << (*it)[0];
        EXPECT_GE((three - two) / three, 0.1) << "level " << levels << ": " << (*it)[0];
    }
    EXPECT_GE(levels, 10);
}

// What a player's rows of the table say of the stars its wins earned, summed over the levels.
struct StarTally {
    int wins = 0;
    int starless = 0;   // wins below the one-star mark
    int twoOrMore = 0;  // wins at or above the two-star mark
    int three = 0;      // wins at the three-star mark
};

StarTally tallyStars(const std::string& table, const std::string& player) {
    StarTally tally;
    const std::regex row("^\\s*\\d+ " + player +
                         "\\s+(\\d+)\\s+(\\d+)\\s.*\\s(\\d+)/(\\d+)/(\\d+)/(\\d+)\\s+\\d+");
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const int plays = std::stoi(m[1]);
        const int wins = static_cast<int>(std::lround(plays * std::stoi(m[2]) / 100.0));
        tally.wins += wins;
        tally.starless += std::stoi(m[3]) - (plays - wins);  // the losses earn none either
        tally.twoOrMore += std::stoi(m[5]) + std::stoi(m[6]);
        tally.three += std::stoi(m[6]);
    }
    return tally;
}

TEST_F(LevelCheck, TheShippedStarMarksFollowCasualAndLookaheadWins) {
    // The marks come from 200 plays per level (seeds 1-200) by `starfall-levels stars`: one star
    // at casual's lowest win, two near its median win, three at lookahead's median win. The first
    // plays of every tenth level, replayed, must show that.
    ASSERT_EQ(run("check --player casual --player lookahead --plays 8 --seed 1 --jobs 2 "
                  "--levels 5,15,25,35,45,55,65,75,85,95 --file '" +
                  kShippedLevels + "'"),
              0)
        << err;
    const StarTally casual = tallyStars(out, "casual");
    const StarTally lookahead = tallyStars(out, "lookahead");
    ASSERT_GE(casual.wins, 20) << out;
    ASSERT_GE(lookahead.wins, 40) << out;
    EXPECT_LE(casual.starless, casual.wins / 50) << "a pass practically always earns a star\n" << out;
    // Two stars at casual's median win, or lower where the score bar's spacing (two by 80 % of
    // three) pulls the mark down: at least about half of casual's wins earn them, and not every
    // win, since one star stays its own mark.
    const double two = static_cast<double>(casual.twoOrMore) / casual.wins;
    EXPECT_GE(two, 0.45) << "two stars at or below casual's median win\n" << out;
    EXPECT_LT(casual.twoOrMore, casual.wins) << "two stars for every win\n" << out;
    const double three = static_cast<double>(lookahead.three) / lookahead.wins;
    EXPECT_GE(three, 0.2) << "three stars near lookahead's median win\n" << out;
    EXPECT_LE(three, 0.8) << "three stars near lookahead's median win\n" << out;
}

TEST_F(LevelCheck, APlayPastTheTimeBoundIsReportedStuckWithItsSeed) {
    // Ten seconds of game time: the opening alone takes five, no level is over by then.
    EXPECT_EQ(run("check --levels 3 --plays 1 --seed 9 --player planner --max-seconds 10"), 1);
    EXPECT_NE(err.find("level 3 (planner, seed 9) is stuck"), std::string::npos) << err;
}

// Level 0 of a file of its own: a wood target in the top-left corner behind two holes, out of
// reach of every group; only an item takes it. Colour pieces fill the rest.
std::string woodBehindHoles() {
    testing_support::TestLevelContents level;
    level.setting = {"11,0,-1,-1,-1,-1,-1,-1,-1", "0,-1,-1,-1,-1,-1,-1,-1,-1"};
    level.keys = {{"MaxStep", "5"}, {"wood", "1"}};
    return testing_support::testLevelXml(0, level);
}

// Two pieces of colour 2 on the bottom row, one apart, and none ever dealt: three of colour 2
// are wanted, so only a colour change (the piece between them painted 2) can make them. Three
// steps: the planner paints at once, before a row prop can take the two away.
std::string twoOfThreeWanted() {
    testing_support::TestLevelContents level;
    level.setting = {"-1,-1,-1,-1,-1,-1,-1,-1,-1", "-1,-1,-1,-1,-1,-1,-1,-1,-1", "-1,-1,-1,-1,-1,-1,-1,-1,-1",
                     "-1,-1,-1,-1,-1,-1,-1,-1,-1", "-1,-1,-1,-1,-1,-1,-1,-1,-1", "-1,-1,-1,-1,-1,-1,-1,-1,-1",
                     "-1,-1,-1,-1,-1,-1,-1,-1,-1", "-1,-1,-1,-1,-1,-1,-1,-1,-1", "2,1,2,3,1,3,1,3,1"};
    level.keys = {{"MaxStep", "3"}, {"DelElement", "0,3,0,0,0,0"}, {"Probabily", "50,0,50,0,0,0"}};
    return testing_support::testLevelXml(0, level);
}

TEST_F(LevelCheck, AnItemIsUsedThroughTheItemBarWhereOnlyItCanMeetATarget) {
    const struct {
        const char* name;
        std::string level;
        const char* item;
    } cases[] = {
        {"hammer on wood no group reaches", woodBehindHoles(), "hammer"},
        {"colour change making the third piece", twoOfThreeWanted(), "colour"},
    };
    for (const auto& c : cases) {
        const std::string file = writeFile("levels.xml", c.level);
        // One item per play, three plays in one process: a play that found the item spent by the
        // one before (the passed screen saves the profile) would lose.
        const std::string common =
            "check --levels 0 --plays 3 --jobs 1 --player planner --file '" + file + "'";
        ASSERT_EQ(run(common), 0) << c.name << ": " << err;
        EXPECT_EQ(plannerWinRates()[0], 0) << c.name << ": without items\n" << out;
        ASSERT_EQ(run(common + " --items 1 --item " + c.item), 0) << c.name << ": " << err;
        EXPECT_EQ(plannerWinRates()[0], 100) << c.name << ": with one " << c.item << "\n" << out;
        // Every other kind held back: none of them is what won.
        ASSERT_EQ(run(common + " --items 1 --item reshuffle"), 0) << c.name << ": " << err;
        EXPECT_EQ(plannerWinRates()[0], 0) << c.name << ": with a reshuffle only\n" << out;
    }
}

TEST_F(LevelCheck, TheItemsComparisonSaysWhichKindRaisedTheWinRateAndWhichNowhere) {
    const std::string file = writeFile("levels.xml", woodBehindHoles());
    // The colour change and the reshuffle do nothing for wood: an item useful nowhere fails.
    ASSERT_EQ(run("items --levels 0 --plays 2 --jobs 2 --items 1 --file '" + file + "' --report '" + dir +
                  "/report'"),
              1)
        << err;
    EXPECT_NE(err.find("the colour alone raised the planner's win rate on no level"), std::string::npos)
        << err;
    EXPECT_NE(err.find("the reshuffle alone raised"), std::string::npos) << err;
    EXPECT_EQ(err.find("the hammer alone raised"), std::string::npos) << err;
    // Per level: no items, every item, then each kind alone.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m, std::regex(R"(\n\s*0\s+2\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s)")))
        << out;
    EXPECT_EQ(m[1], "0") << "no items\n" << out;
    EXPECT_EQ(m[2], "100") << "every item\n" << out;
    EXPECT_EQ(m[3], "100") << "the hammer\n" << out;
    EXPECT_EQ(m[4], "100") << "the row clear reaches the corner too\n" << out;
    EXPECT_EQ(m[5], "100") << "and the column clear\n" << out;
    EXPECT_EQ(m[6], "0") << "a colour change cannot break wood\n" << out;
    EXPECT_EQ(m[7], "0") << "nor a reshuffle\n" << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\nhammer\s+1\s+100\.0\s+0\s)"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\ncolour\s+0\s+0\.0\s+0\s)"))) << out;
    const std::string report = readTextFile(dir + "/report/ITEMS.md");
    EXPECT_NE(report.find("| hammer | 1 of 1 | 100.0 |"), std::string::npos) << report;
    EXPECT_NE(report.find("| 0 | 0 | 100 | 100 | 100 | 100 | 0 | 0 |"), std::string::npos) << report;

    // One kind asked for, and useful: exit 0, and only that run beside the one without items.
    ASSERT_EQ(run("items --levels 0 --plays 2 --jobs 2 --items 1 --item column --file '" + file + "'"), 0)
        << err;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\n\s*0\s+2\s+0\s+100\s+\d)"))) << out;
    EXPECT_EQ(out.find("hammer"), std::string::npos) << out;
}

struct BadInput {
    const char* name;
    std::string args;  // "FILE" stands for a level file written by the case
    std::string file;  // its text; empty: no file
    std::string message;
};

TEST_F(LevelCheck, BadInputEndsWithExitTwoAndSaysWhatIsWrong) {
    testing_support::TestLevelContents noEnd;
    noEnd.keys = {{"MaxStep", "0"}};
    testing_support::TestLevelContents noSteps;
    noSteps.keys = {{"MaxStep", "0"}, {"DelElement", "5"}};
    const BadInput cases[] = {
        {"UnknownLevel", "check --levels 100 --file '" + kShippedLevels + "'", "", "there is no level 100"},
        {"LevelListBackwards", "check --levels 5-2", "", "is not a list of levels"},
        {"NotAPropertyList", "check --file FILE", "this is not a level file", "does not parse"},
        {"NoSuchFile", "check --file '/nonexistent/levelPoint.xml'", "", "no level file"},
        {"NoTargetsNoSteps", "check --file FILE", testing_support::testLevelXml(0, noEnd), "can never end"},
        {"TargetsButNoSteps", "check --file FILE", testing_support::testLevelXml(0, noSteps), "never ends"},
        {"UnknownPlayer", "check --player wizard", "", "wizard"},
        {"NegativeItemCount", "check --items -1", "", "--items"},
        {"UnknownItem", "check --items 2 --item wand", "", "wand"},
        {"ItemIndexPastTheBar", "items --item 5", "", "--item"},
        {"ItemsComparedWithNone", "items --items 0", "", "--items"},
        {"NoSubcommand", "--plays 3", "", ""},
    };
    for (const BadInput& c : cases) {
        std::string args = c.args;
        if (!c.file.empty()) args.replace(args.find("FILE"), 4, "'" + writeFile("levels.xml", c.file) + "'");
        EXPECT_EQ(run(args), 2) << c.name << ": " << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    }
}

}  // namespace
