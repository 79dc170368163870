// starfall-levels: plays the levels of a level file headless with computer players and says
// how they went (check), or proposes each level's star scores from casual's and lookahead's wins
// (stars).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "data/LevelFile.h"
#include "platform/base/Log.h"
#include "tools/levelcheck/Bands.h"
#include "tools/levelcheck/Checker.h"
#include "tools/levelcheck/LevelFile.h"
#include "tools/levelcheck/Players.h"
#include "tools/levelcheck/Report.h"

namespace {

// Results found along the way are merged with std::max, so a later clean level cannot hide an
// earlier failure; keep the success code the lowest.
constexpr int kExitOk = 0;
// Also returned when a report cannot be written, steps went without a tap, the stars command finds
// a level without wins, or an item alone helped on no level.
constexpr int kExitBelowBound = 1;  // a level under --min-win-rate, or a play stuck
constexpr int kExitUsage = 2;       // bad command line, level list or level file

// Goes to standard error, which leaves standard output to the tables and star scores.
void printError(const std::string& message) {
    std::fprintf(stderr, "starfall-levels: %s\n", message.c_str());
}

// One object serves all subcommands: the options are bound to these fields by reference, so it
// must live until parsing is done. The values here hold when an option is not given.
struct Settings {
    std::string levels;
    int plays = 20;
    std::vector<std::string> players;
    uint64_t seed = 1;
    // hardware_concurrency may return 0 when the count is unknown, hence at least one job.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string reportDir;
    std::string dataDir = STARFALL_DATA_DIR;
    std::string levelFile;
    // Negative means no bound; the option itself accepts only 0 to 1.
    double minWinRate = -1;
    double fps = 30;
    double maxSeconds = 900;
    int items = -1;    // of each item per play; -1: the subcommand's default
    std::string item;  // one item kind, by name or index; empty: every kind
};

// "hammer" or "0" and so on -> the item's index; -1 for none named.
int itemIndex(const std::string& text) {
    // Compares whole words, so "3" and "colour" both give 3 but "03" gives -1.
    for (int i = 0; i < kPlayerItemCount; ++i)
        if (text == itemName(i) || text == std::to_string(i)) return i;
    return -1;
}

// The words the --item option accepts. They must be the ones itemIndex understands, so that an
// accepted word never turns into -1, which would mean every kind.
std::vector<std::string> itemWords() {
    std::vector<std::string> words;
    for (int i = 0; i < kPlayerItemCount; ++i) words.push_back(itemName(i));
    for (int i = 0; i < kPlayerItemCount; ++i) words.push_back(std::to_string(i));
    return words;
}

// The lower limit differs because a run with 0 items would only repeat the run without items,
// while for check 0 is the normal case. The limit tests only a value that was given, so the
// default of -1 passes.
void addItems(CLI::App& command, Settings& s, int fewest, const std::string& itemsHelp) {
    command.add_option("--items", s.items, itemsHelp)->check(CLI::Range(fewest, 1000));
    command
        .add_option("--item", s.item,
                    "only this item: hammer (0), row (1), column (2), colour (3) or reshuffle (4)")
        ->check(CLI::IsMember(itemWords()));
}

// Adds the options shared by all subcommands. Since exactly one subcommand is parsed, binding the
// same fields several times causes no clash.
void addCommon(CLI::App& command, Settings& s) {
    command.add_option("--levels", s.levels, "levels to play, such as 0-99 or 3,5,10-12 (default: all)");
    command.add_option("--plays", s.plays, "plays per level and player")->check(CLI::Range(1, 100000));
    command.add_option("--seed", s.seed, "seed of the first play (play k uses seed + k)");
    command.add_option("--jobs", s.jobs, "worker processes")->check(CLI::Range(1, 256));
    command.add_option("--data", s.dataDir, "the data pack (pictures and level files)");
    command.add_option("--file", s.levelFile, "a level file to play instead of the pack's");
    command.add_option("--fps", s.fps, "fixed steps per second of game time")->check(CLI::Range(5.0, 240.0));
    command.add_option("--max-seconds", s.maxSeconds, "game seconds after which a play counts as stuck")
        ->check(CLI::Range(10.0, 36000.0));
}

// The progress bar, on the terminal only.
void showProgress(int done, int total) {
    // Asked once and kept for the whole process, so a redirected error stream gets no bar at all.
    static const bool tty = isatty(STDERR_FILENO);
    if (!tty) return;
    const int width = 40;
    // 50 of 200 plays fill 10 of the 40 places; a total of 0 shows a full bar instead of dividing
    // by zero.
    const int filled = total ? done * width / total : width;
    // The carriage return writes the bar over the previous one, and the newline comes only with
    // the last play.
    std::fprintf(stderr, "\r[%s%s] %d/%d plays", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Plays whose screen spent steps without a tap (a fault of the game, not of the player).
int reportUntapped(const levelcheck::LevelStats& st, const std::string& who) {
    // Each entry pairs a play's seed with its number of untapped steps; one such play is enough
    // for the failing exit code.
    for (const auto& [seed, steps] : st.untappedSteps)
        printError("level " + std::to_string(st.level) + " (" + who + ", seed " + std::to_string(seed) +
                   "): " + std::to_string(steps) + " steps went without a tap");
    return st.untappedSteps.empty() ? kExitOk : kExitBelowBound;
}

// What is known of a stuck play beyond its seed.
std::string stuckReason(const levelcheck::LevelStats& st, uint64_t seed) {
    // These are the stuck seeds whose targets were met; for other seeds nothing is added to the
    // message.
    const std::vector<uint64_t>& won = st.stuckWonSeeds;
    if (std::find(won.begin(), won.end(), seed) == won.end()) return "";
    return " (the targets were met; the end bonus never reached the passed screen)";
}

// Plays the same plan once per set of items and compares the runs. The plan is taken by value
// because its item settings change from run to run.
int runItems(const Settings& s, levelcheck::CheckPlan plan, const std::string& commandLine) {
    // The run without items first: the others are measured against it.
    std::vector<int> kinds = {-2};
    if (s.item.empty()) {
        kinds.push_back(-1);
        for (int i = 0; i < kPlayerItemCount; ++i) kinds.push_back(i);
    } else {
        // Only two runs then, and the uses column of the table, which reads the second run, shows
        // this one kind.
        kinds.push_back(itemIndex(s.item));
    }
    std::vector<levelcheck::ItemRun> runs;
    // Covers all runs, so the bar grows once from start to end: 7 runs of 100 levels with 20 plays
    // make 14000.
    const int total = static_cast<int>(kinds.size() * plan.levels.size()) * plan.plays;
    int before = 0;
    for (int kind : kinds) {
        // Both -2 and -1 become itemKind -1 below, so the count of 0 is what makes the first run
        // play without items. The last kind is never -2, so the plan ends with the real count for
        // the report.
        plan.play.items = kind == -2 ? 0 : s.items;
        plan.play.itemKind = kind < 0 ? -1 : kind;
        // The callback's own total covers one run only; it is ignored and the plays of earlier
        // runs are added instead.
        const std::vector<levelcheck::PlayResult> results =
            levelcheck::runPlays(plan, [&](int done, int) { showProgress(before + done, total); });
        before += static_cast<int>(results.size());
        runs.push_back({kind, levelcheck::summarise(plan, results)});
    }
    // Called once after the last run, since the preparation made in run() serves all of them.
    levelcheck::finishPlays();
    int exitCode = kExitOk;
    for (const levelcheck::ItemRun& r : runs) {
        const std::string items = r.itemKind == -2   ? "no items"
                                  : r.itemKind == -1 ? "every item"
                                                     : std::string(itemName(r.itemKind)) + " only";
        for (const levelcheck::LevelStats& st : r.stats) {
            for (uint64_t seed : st.stuckSeeds) {
                printError("level " + std::to_string(st.level) + " (planner, " + items + ", seed " +
                           std::to_string(seed) + ") is stuck" + stuckReason(st, seed));
                exitCode = kExitBelowBound;
            }
            exitCode = std::max(exitCode, reportUntapped(st, "planner, " + items));
        }
    }
    std::fputs(levelcheck::itemsTableText(runs).c_str(), stdout);
    // An item that helps nowhere fails the command, even when no play was stuck.
    for (const std::string& item : levelcheck::uselessItems(runs)) {
        printError("the " + item + " alone raised the planner's win rate on no level");
        exitCode = kExitBelowBound;
    }
    if (!s.reportDir.empty()) {
        const std::string failed = levelcheck::writeItemsReport(s.reportDir, plan, runs, commandLine);
        if (!failed.empty()) {
            printError(failed);
            return kExitBelowBound;
        }
    }
    return exitCode;
}

int run(const Settings& s, bool stars, bool items, const std::string& commandLine) {
    std::string problem = levelcheck::preparePlays(s.dataDir, s.levelFile);
    if (!problem.empty()) {
        printError(problem);
        return kExitUsage;
    }
    levelcheck::CheckPlan plan;
    const levelcheck::LevelFileCheck file = levelcheck::checkLevelFile();
    std::string error;
    if (s.levels.empty()) {
        for (int level = 0; level < file.levelCount; ++level) plan.levels.push_back(level);
    } else if (!levelcheck::parseLevelList(s.levels, plan.levels, error)) {
        printError(error);
        levelcheck::finishPlays();
        return kExitUsage;
    }
    bool bad = false;
    for (const std::string& p : file.problems) {
        // A problem of a level that is not played is still said, but only those played fail.
        printError(p);
        bad = true;
    }
    for (int level : plan.levels) {
        if (level >= file.levelCount) {
            printError("there is no level " + std::to_string(level) + " (the level file has levels 0 to " +
                       std::to_string(file.levelCount - 1) + ")");
            bad = true;
        }
    }
    if (bad || plan.levels.empty()) {
        if (plan.levels.empty() && !bad) printError("the level file holds no levels");
        levelcheck::finishPlays();
        return kExitUsage;
    }
    plan.players = stars ? std::vector<std::string>{"casual", "lookahead"} : s.players;
    if (plan.players.empty()) plan.players = playerNames();
    plan.plays = s.plays;
    plan.seed = s.seed;
    plan.jobs = s.jobs;
    plan.play.dt = 1.0 / s.fps;
    plan.play.maxGameSeconds = s.maxSeconds;
    plan.play.items = s.items;
    plan.play.itemKind = s.item.empty() ? -1 : itemIndex(s.item);
    if (items) {
        plan.players = {"planner"};
        return runItems(s, plan, commandLine);
    }

    const std::vector<levelcheck::PlayResult> results = levelcheck::runPlays(plan, showProgress);
    std::vector<levelcheck::LevelStats> stats = levelcheck::summarise(plan, results);
    // Breathers are named in the level file; the steps band spares them.
    const LevelFile levels = LevelFile::read();
    for (levelcheck::LevelStats& st : stats) {
        if (const platform::ValueMap* dict = levels.level(st.level))
            st.breather = LevelFile::number(*dict, "breather") > 0;
    }
    levelcheck::finishPlays();
    int exitCode = kExitOk;
    for (const levelcheck::LevelStats& st : stats) {
        for (uint64_t seed : st.stuckSeeds) {
            printError("level " + std::to_string(st.level) + " (" + st.player + ", seed " +
                       std::to_string(seed) + ") is stuck: no result screen within " +
                       std::to_string(static_cast<int>(s.maxSeconds)) + " s of game time" +
                       stuckReason(st, seed));
            exitCode = kExitBelowBound;
        }
        exitCode = std::max(exitCode, reportUntapped(st, st.player));
    }
    if (stars) {
        // The stats come per level as casual, then lookahead.
        for (size_t i = 0; i + 1 < stats.size(); i += 2) {
            const levelcheck::LevelStats& casual = stats[i];
            const levelcheck::LevelStats& lookahead = stats[i + 1];
            if (casual.wins == 0 || lookahead.wins == 0) {
                std::printf("level%d starScore none (casual or lookahead never won)\n", casual.level);
                exitCode = kExitBelowBound;
                continue;
            }
            // One star for every pass casual made (its lowest win, at most its 2nd percentile), two near
            // casual's median win, three for winning with steps to spare (lookahead's median win). Kept
            // distinct and rising, and spaced so the score bar's marks (at s / s3 of its length)
            // stand apart: one by 60 % of three and 15 % below two, two by 80 %.
            const int three = std::max(lookahead.winP50, casual.winP50 + 10);
            const int two = std::min(casual.winP50, static_cast<int>(std::lround(0.8 * three)));
            const int one = std::min({casual.winLowest, static_cast<int>(std::lround(0.6 * three)),
                                      two - static_cast<int>(std::lround(0.15 * three))});
            std::printf("level%d starScore %d,%d,%d\n", casual.level, one, two, three);
        }
        return exitCode;
    }
    std::fputs(levelcheck::tableText(stats).c_str(), stdout);
    std::fputs(levelcheck::bandsText(levelcheck::checkBands(stats)).c_str(), stdout);
    std::printf("speed: %.0f times real time per play on one core\n", levelcheck::speedRatio(stats));
    if (s.minWinRate >= 0) {
        for (const levelcheck::LevelStats& st : stats) {
            if (st.player == "planner" && st.winRate < s.minWinRate) {
                printError("level " + std::to_string(st.level) + ": the planner won " +
                           std::to_string(st.wins) + " of " + std::to_string(st.plays) +
                           " plays, below --min-win-rate");
                exitCode = kExitBelowBound;
            }
        }
    }
    if (!s.reportDir.empty()) {
        const std::string failed = levelcheck::writeReport(s.reportDir, plan, stats, commandLine);
        if (!failed.empty()) {
            printError(failed);
            return kExitBelowBound;
        }
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    platform::readLogSwitches("STARFALL");
    CLI::App app{"starfall-levels: plays Starfall's levels headless with computer players"};
    app.require_subcommand(1);
    Settings settings;
    CLI::App* check =
        app.add_subcommand("check", "win rate, steps left, scores and stars per level and player");
    addCommon(*check, settings);
    check
        ->add_option("--player", settings.players,
                     "random, greedy, planner, lookahead or casual (default: all five)")
        ->check(CLI::IsMember(playerNames()));
    check->add_option("--report", settings.reportDir, "write BALANCE.md and difficulty.png into DIR");
    check
        ->add_option("--min-win-rate", settings.minWinRate, "exit 1 when the planner wins a level less often")
        ->check(CLI::Range(0.0, 1.0));
    CLI::App* stars =
        app.add_subcommand("stars", "the three star scores of each level from casual's and lookahead's wins");
    addCommon(*stars, settings);
    addItems(*check, settings, 0, "each play starts with N of each item (default 0); the planner uses them");
    CLI::App* items = app.add_subcommand(
        "items", "the planner's win rate per level without items, with every item and with each alone");
    addCommon(*items, settings);
    addItems(*items, settings, 1, "each play with items starts with N of each (default 3)");
    items->add_option("--report", settings.reportDir, "write ITEMS.md into DIR");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    std::string commandLine = "starfall-levels";
    for (int i = 1; i < argc; ++i) commandLine += std::string(" ") + argv[i];
    if (settings.items < 0) settings.items = items->parsed() ? 3 : 0;
    return run(settings, stars->parsed(), items->parsed(), commandLine);
}
