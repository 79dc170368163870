// A player's levels, end to end: the real starfall binary, headless, opens a level with
// --level N through the loading screen, a script taps cell centres, and the report the host
// writes at the end (--report) says what the player's screen shows: steps left, score, targets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

// The moment the opening is over: the loading screen (0.7 s), the overlay (3 s), the targets
// popup (2 s) and the guide's start (1.9 s after the overlay) are behind the player.
constexpr double kPlayFrom = 7.0;

struct Report {
    bool read = false;
    std::string level;
    int steps = -1;
    int score = -1;
    std::map<int, int> targets;
};

// What the built pack's level file says of a level: its steps and its colour targets
// (colour -> count, the colours it asks for none of left out), as the screen should show them.
struct FileLevel {
    int steps = -1;
    std::map<int, int> targets;
};

FileLevel levelInPack(int level) {
    FileLevel found;
    platform::Value root;
    if (!platform::PlistReader::parse(
            testing_support::GameRun::readFile(testing_support::dataDir() + "/level/levelPoint.xml"), root) ||
        root.getType() != platform::Value::Type::Dict)
        return found;
    auto entry = root.asValueMap().find("level" + std::to_string(level));
    if (entry == root.asValueMap().end() || entry->second.getType() != platform::Value::Type::Dict)
        return found;
    const platform::ValueMap& keys = entry->second.asValueMap();
    if (auto steps = keys.find("MaxStep"); steps != keys.end()) found.steps = steps->second.asInt();
    if (auto wanted = keys.find("DelElement"); wanted != keys.end()) {
        std::istringstream counts(wanted->second.asString());
        std::string count;
        for (int colour = 1; std::getline(counts, count, ','); ++colour) {
            if (std::atoi(count.c_str()) > 0) found.targets[colour] = std::atoi(count.c_str());
        }
    }
    return found;
}

class LevelPlay : public testing_support::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(expectDataPack());
    }

    // Runs starfall headless on `pack` with the script's lines, writing its report; the exit code.
    int run(const std::string& args, const std::string& lines = "", const std::string& pack = "") {
        return runGame("--headless --report report.txt " + args + (lines.empty() ? "" : " " + script(lines)),
                       pack);
    }

    // "level=0 steps=24 score=150 targets=1:9,2:12"
    Report report() const {
        Report r;
        std::istringstream line(readFile(dir + "/report.txt"));
        std::string field;
        while (line >> field) {
            const std::size_t equals = field.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = field.substr(0, equals), value = field.substr(equals + 1);
            r.read = true;
            if (key == "level") r.level = value;
            if (key == "steps") r.steps = std::atoi(value.c_str());
            if (key == "score") r.score = std::atoi(value.c_str());
            if (key == "targets") {
                std::istringstream list(value);
                std::string entry;
                while (std::getline(list, entry, ',')) {
                    const std::size_t colon = entry.find(':');
                    if (colon != std::string::npos) {
                        r.targets[std::atoi(entry.substr(0, colon).c_str())] =
                            std::atoi(entry.substr(colon + 1).c_str());
                    }
                }
            }
        }
        return r;
    }

    // A script line tapping the centre of cell (column, row) on a window `height` points high.
    static std::string tapCell(double time, int column, int row, double height = 1136) {
        std::ostringstream line;
        line << time << " tap " << 60 + 65 * column << " " << height / 2 + 208 - 65 * row << "\n";
        return line.str();
    }

    // The mean brightness of a screenshot, 0 to 255 (-1 when it cannot be read).
    static double brightness(const std::string& png) {
        const testing_support::Png picture = testing_support::Png::read(png);
        if (picture.empty()) return -1;
        double sum = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                sum += (picture.channel(x, y, 0) + picture.channel(x, y, 1) + picture.channel(x, y, 2)) / 3.0;
            }
        }
        return sum / (static_cast<double>(picture.width) * picture.height);
    }
};

TEST_F(LevelPlay, EachFirstLevelOpensWithItsStepsAndTargetsUntouched) {
    for (int level : {0, 1, 2}) {
        const FileLevel file = levelInPack(level);
        ASSERT_GT(file.steps, 0) << "level " << level << " in the pack's level file";
        ASSERT_FALSE(file.targets.empty()) << "level " << level << " asks for colours";
        ASSERT_EQ(run("--level " + std::to_string(level) + " --frames 600"), 0) << errors();
        Report r = report();
        ASSERT_TRUE(r.read) << "level " << level << ": no report";
        EXPECT_EQ(r.level, std::to_string(level));
        EXPECT_EQ(r.steps, file.steps) << "level " << level;
        EXPECT_EQ(r.score, 0) << "level " << level;
        EXPECT_EQ(r.targets, file.targets) << "level " << level;
    }
}

TEST_F(LevelPlay, TheLevelComesThroughBlackOutOfItsLoadingPicture) {
    // The level scene comes 0.7 s after the start; its overlay darkens from 2 s to 2.4 s of its
    // own time, clears by 3 s and is gone.
    ASSERT_EQ(run("--level 0 --frames 300",
                  "2.0 screenshot loading.png\n2.9 screenshot darkening.png\n"
                  "3.15 screenshot dark.png\n4.2 screenshot level.png\n"),
              0)
        << errors();
    const double loading = brightness(dir + "/loading.png"), darkening = brightness(dir + "/darkening.png"),
                 dark = brightness(dir + "/dark.png"), level = brightness(dir + "/level.png");
    ASSERT_GT(loading, 20) << "the loading picture";
    EXPECT_LT(darkening, loading * 0.7);
    EXPECT_GT(darkening, loading * 0.3) << "half way to black";
    EXPECT_LT(dark, loading * 0.25) << "nearly black";
    EXPECT_LT(dark, darkening * 0.5);
    EXPECT_GT(level, loading * 0.5) << "the level shows";
}

TEST_F(LevelPlay, TheGuidedFirstMoveOfLevelZeroClearsItsColumnOfThree) {
    // Column 4, rows 3 to 5 are the level's three fixed pieces of colour 1; a tap while the
    // targets popup covers the board does nothing.
    ASSERT_EQ(run("--level 0", tapCell(4.5, 4, 4) + tapCell(kPlayFrom, 4, 4) + "9.0 screenshot after.png\n"),
              0)
        << errors();
    Report r = report();
    const FileLevel file = levelInPack(0);
    EXPECT_EQ(r.steps, file.steps - 1);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(r.targets[1], file.targets.at(1) - 3) << "the column's three pieces of colour 1";
    EXPECT_EQ(r.targets[2], file.targets.at(2));
    EXPECT_TRUE(fs::exists(dir + "/after.png"));
}

TEST_F(LevelPlay, LevelOneFirstMoveTakesItsGroupOfFiveOfColourThree) {
    // (4, 3), (3, 4), (4, 4), (3, 5) and (4, 5) are fixed pieces of colour 3, walled in by
    // fixed pieces of other colours.
    ASSERT_EQ(run("--level 1", tapCell(kPlayFrom, 3, 4) + "9.0 key back\n"), 0) << errors();
    Report r = report();
    const FileLevel file = levelInPack(1);
    EXPECT_EQ(r.steps, file.steps - 1);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(r.targets[3], file.targets.at(3) - 5) << "the group's five pieces of colour 3";
}

TEST_F(LevelPlay, LevelTwoPlaysAfterItsTwoPageGuide) {
    // Two taps anywhere end the guide without a move; then a random board: a walk over the
    // cells, a tap a little more than a second apart, finds groups. The board is dealt from
    // the clock, so the run starts it at a fixed second: the same board every time.
    std::string script = "6.0 tap 320 100\n6.4 tap 320 100\n";
    double time = kPlayFrom + 1;
    for (int i = 0; i < 12; ++i, time += 1.2) script += tapCell(time, (i * 4) % 9, (i * 7) % 9);
    ASSERT_EQ(run("--level 2 --clock 1700000000", script), 0) << errors();
    Report r = report();
    const FileLevel file = levelInPack(2);
    EXPECT_LT(r.steps, file.steps);
    EXPECT_GT(r.steps, file.steps - 12 - 1);
    EXPECT_GT(r.score, 0);
    EXPECT_LT(r.targets[1] + r.targets[4], file.targets.at(1) + file.targets.at(4))
        << "targets were collected";
}

TEST_F(LevelPlay, TheCellsFollowTheWindowHeight) {
    for (double height : {960.0, 1386.0}) {
        std::ostringstream size;
        size << "--size 640x" << height << " --level 0";
        ASSERT_EQ(run(size.str(), tapCell(kPlayFrom, 4, 4, height) + "8.0 key back\n"), 0) << errors();
        Report r = report();
        EXPECT_EQ(r.steps, 24) << "640x" << height;
        EXPECT_EQ(r.targets[1], 9) << "640x" << height;
    }
}

TEST_F(LevelPlay, HeadlessTimeIsGameTimeForTheTapFilter) {
    // After the first move of level 0 the piece of colour 2 that fell to (4, 5) forms a group
    // with the fixed one at (3, 5). Taps in one clock second count once, as on a phone.
    const struct {
        double gap;
        int stepsLeft;
    } cases[] = {{0.5, 24}, {1.5, 23}};
    for (const auto& c : cases) {
        const double first = kPlayFrom + 0.1;
        ASSERT_EQ(run("--level 0", tapCell(first, 4, 4) + tapCell(first + c.gap, 4, 5) + "10.0 key back\n"),
                  0)
            << errors();
        EXPECT_EQ(report().steps, c.stepsLeft) << "taps " << c.gap << " s apart";
    }
    // The same at four times the step rate: the clock follows the steps, not the machine.
    ASSERT_EQ(run("--fps 240 --level 0",
                  tapCell(kPlayFrom + 0.1, 4, 4) + tapCell(kPlayFrom + 0.6, 4, 5) + "10.0 key back\n"),
              0)
        << errors();
    EXPECT_EQ(report().steps, 24);
}

TEST_F(LevelPlay, ALevelOutsideTheFileOrUnreadableIsAMessageAndCodeTwo) {
    ASSERT_EQ(run("--level 5000 --frames 5"), 2);
    EXPECT_NE(errors().find("there is no level 5000 (the level file has levels 0 to "), std::string::npos)
        << errors();
    EXPECT_FALSE(fs::exists(dir + "/profile.sqlite")) << "nothing was started";

    const std::string header =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "<key>MaxLevel</key><string>3</string>\n";
    const struct {
        const char* name;
        std::string file;
        int level;
        std::string message;
    } cases[] = {
        {"a level the file lists but does not hold", header + "<key>level0</key><dict/>\n</dict>\n</plist>\n",
         1, "level 1 cannot be read"},
        {"a level that is not a dictionary",
         header + "<key>level0</key><string>x</string>\n</dict>\n</plist>\n", 0, "level 0 cannot be read"},
        {"a level file that is not a property list", "<plist><dict><key>MaxLevel", 0, "cannot be read"},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        fs::remove_all(dir + "/pack", ignored);
        const std::string pack = packWithLevelFile(c.file);
        EXPECT_EQ(run("--level " + std::to_string(c.level) + " --frames 5", "", pack), 2) << c.name;
        EXPECT_NE(errors().find(c.message), std::string::npos) << c.name << ": " << errors();
    }
}

TEST_F(LevelPlay, WithoutALevelTheReportSaysSo) {
    ASSERT_EQ(run("--frames 30"), 0) << errors();
    EXPECT_EQ(readFile(dir + "/report.txt"), "level=none\n");
}

}  // namespace
