// A campaign from a fresh profile, end to end: the real starfall binary, headless, with a
// script of taps: the title, the map, level 0's start dialog, the level passed through its
// guided first move, the passed screen's "next", the marker's walk to level 1 and its dialog
// opening by itself; then a second start on the same profile finds level 0 finished with
// its stars.
//
// Level 0 is the pack's own (its fixed column of three under the guide's hand) with one
// change so that a script can pass it on any board: its target is the three pieces of
// colour 1 the guided move clears, in two steps, and any score earns the three stars.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/KeyValueStore.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = -1, g = -1, b = -1;
};

class Campaign : public testing_support::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        ASSERT_NO_FATAL_FAILURE(expectDataPack());
        makePack();
    }

    // The built pack with level 0 made passable by its guided move.
    void makePack() {
        std::string levels = readFile(testing_support::dataDir() + "/level/levelPoint.xml");
        const std::size_t from = levels.find("<key>level0</key>"), to = levels.find("<key>level1</key>");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        std::string level0 = levels.substr(from, to - from);
        const struct {
            const char* key;
            const char* value;
        } changes[] = {{"MaxStep", "2"}, {"starScore", "10,20,30"}, {"DelElement", "3,0,0,0,0,0"}};
        for (const auto& change : changes) {
            const std::string key = std::string("<key>") + change.key + "</key>";
            const std::size_t at = level0.find(key);
            ASSERT_NE(at, std::string::npos) << change.key;
            const std::size_t open = level0.find("<string>", at), close = level0.find("</string>", at);
            level0.replace(open + 8, close - open - 8, change.value);
        }
        m_pack = packWithLevelFile(levels.substr(0, from) + level0 + levels.substr(to));
    }

    // Runs starfall headless on the pack and the profile with the script; the exit code.
    int run(const std::string& lines) { return runGame("--headless " + script(lines), m_pack); }

    // The colour of a screenshot at design point (x, y) (y up, on a 640 × 1136 window),
    // averaged over a 5 × 5 square.
    Rgb colourAt(const std::string& png, int x, int y) const {
        Rgb colour;
        const testing_support::Png picture = testing_support::Png::read(dir + "/" + png);
        if (picture.empty()) return colour;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int row = picture.height - y + dy, column = x + dx;
                if (row < 0 || row >= picture.height || column < 0 || column >= picture.width) continue;
                for (int k = 0; k < 3; ++k) sum[k] += picture.channel(column, row, k);
                ++n;
            }
        }
        if (n > 0) colour = Rgb{sum[0] / n, sum[1] / n, sum[2] / n};
        return colour;
    }

    std::string m_pack;
};

// Design points of the pack's map and dialogs on a 640 × 1136 window.
constexpr const char* kTapTitle = "320 600";
// The map rests with level 0's corner (376, 74) on its 220-high apron 84 below the bottom edge.
constexpr const char* kTapLevel0 = "416 246";      // the button's centre: corner (376, 210) + (40, 36)
constexpr const char* kTapPlay = "320 353";        // the start dialog's play button
constexpr const char* kTapGuidedCell = "320 516";  // cell (4, 4), the guide's column of three
constexpr const char* kTapNext = "475 343";        // the passed screen's "next"

TEST_F(Campaign, AFreshProfilePlaysLevelZeroWalksOnToLevelOneAndKeepsItsStars) {
    std::ostringstream first;
    first << "1.5 tap " << kTapTitle << "\n"
          << "2.6 tap " << kTapLevel0 << "\n"
          << "3.3 tap " << kTapPlay << "\n"
          << "11.5 tap " << kTapGuidedCell << "\n"  // the level's opening and the guide's hand are over
          << "20.0 screenshot passed.png\n"
          << "25.0 tap " << kTapNext << "\n"
          << "25.4 screenshot walking.png\n"
          << "29.0 screenshot arrived.png\n";
    ASSERT_EQ(run(first.str()), 0) << errors();

    // The passed screen's green "next", then the map with the marker between levels 0 and 1.
    const Rgb next = colourAt("passed.png", 418, 343);  // beside its caption
    EXPECT_GT(next.g, next.r + 40) << "the passed screen's next button";
    const Rgb walkingCentre = colourAt("walking.png", 480, 560);
    EXPECT_GT(walkingCentre.g, walkingCentre.b) << "the map's ground";
    // Level 1's start dialog (its violet panel over the dimmed map) opened by itself.
    const Rgb panel = colourAt("arrived.png", 320, 600);
    EXPECT_GT(panel.b, panel.g + 30) << "level 1's start dialog";

    ASSERT_TRUE(platform::KeyValueStore::getInstance().open(dir + "/profile.sqlite"));
    const int best = platform::KeyValueStore::getInstance().getIntegerForKey("LEVEL0", -1);
    EXPECT_GE(best, 30) << "level 0's score, worth three stars";
    EXPECT_EQ(platform::KeyValueStore::getInstance().getIntegerForKey("LEVEL1", -1), -1);
    EXPECT_TRUE(platform::KeyValueStore::getInstance().close());

    // A new start on the same profile: title, map.
    std::ostringstream second;
    second << "1.5 tap " << kTapTitle << "\n3.0 screenshot map.png\n";
    ASSERT_EQ(run(second.str()), 0) << errors();
    // Level 0 is finished (the blue badge), its three stars earned (gold); level 1 is the
    // current level (the orange badge).
    const Rgb finished = colourAt("map.png", 416, 240);
    EXPECT_GT(finished.b, finished.r + 40) << "level 0's finished badge";
    for (const auto& star : {std::pair{382, 285}, std::pair{412, 300}, std::pair{442, 285}}) {
        const Rgb gold = colourAt("map.png", star.first, star.second);
        EXPECT_GT(gold.r, 180) << "star at " << star.first;
        EXPECT_GT(gold.g, 130) << "star at " << star.first;
        EXPECT_LT(gold.b, gold.g - 60) << "star at " << star.first;
    }
    const Rgb current = colourAt("map.png", 497, 350);
    EXPECT_GT(current.r, current.b + 60) << "level 1's current badge";
}

TEST_F(Campaign, TheBackKeyOnTheTitleAsksAndYesChosenWithTheKeysEndsTheGameKeepingTheProfile) {
    // Escape asks "Quit Starfall?"; the first Tab puts the focus on its no (the safe answer), the
    // second on its yes, and Enter presses it. The first quit ever shows no advertisement and
    // ends the game: the run stops there, so the screenshot asked for later is never taken, and
    // the profile keeps the press.
    ASSERT_EQ(run("1.5 key back\n2.5 key tab\n2.55 key tab\n2.6 key enter\n5.0 screenshot late.png\n"), 0)
        << errors();
    EXPECT_FALSE(fs::exists(dir + "/late.png")) << "the game went on after onExit";
    ASSERT_TRUE(platform::KeyValueStore::getInstance().open(dir + "/profile.sqlite"));
    EXPECT_TRUE(platform::KeyValueStore::getInstance().getBoolForKey("FirstExitGame", false));
    EXPECT_EQ(platform::KeyValueStore::getInstance().getIntegerForKey("Life", -1), 30);
    EXPECT_TRUE(platform::KeyValueStore::getInstance().close());
}

}  // namespace
