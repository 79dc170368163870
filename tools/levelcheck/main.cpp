// starfall-levels: plays the levels of a level file headless with computer players and says
// how they went (check), or proposes each level's star scores from the planner's wins (stars).
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "tools/levelcheck/Checker.h"
#include "tools/levelcheck/LevelFile.h"
#include "tools/levelcheck/Players.h"
#include "tools/levelcheck/Report.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBelowBound = 1;  // a level under --min-win-rate, or a play stuck
constexpr int kExitUsage = 2;       // bad command line, level list or level file

void printError(const std::string& message) {
    std::fprintf(stderr, "starfall-levels: %s\n", message.c_str());
}

struct Settings {
    std::string levels;
    int plays = 20;
    std::vector<std::string> players;
    uint64_t seed = 1;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string reportDir;
    std::string dataDir = STARFALL_DATA_DIR;
    std::string levelFile;
    double minWinRate = -1;
    double fps = 30;
    double maxSeconds = 900;
};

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
    static const bool tty = isatty(STDERR_FILENO);
    if (!tty) return;
    const int width = 40;
    const int filled = total ? done * width / total : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d plays", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

int run(const Settings& s, bool stars, const std::string& commandLine) {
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
    plan.players = stars ? std::vector<std::string>{"planner"} : s.players;
    if (plan.players.empty()) plan.players = playerNames();
    plan.plays = s.plays;
    plan.seed = s.seed;
    plan.jobs = s.jobs;
    plan.play.dt = 1.0 / s.fps;
    plan.play.maxGameSeconds = s.maxSeconds;

    const std::vector<levelcheck::PlayResult> results = levelcheck::runPlays(plan, showProgress);
    const std::vector<levelcheck::LevelStats> stats = levelcheck::summarise(plan, results);
    levelcheck::finishPlays();
    int exitCode = kExitOk;
    for (const levelcheck::LevelStats& st : stats) {
        for (uint64_t seed : st.stuckSeeds) {
            printError("level " + std::to_string(st.level) + " (" + st.player + ", seed " +
                       std::to_string(seed) + ") is stuck: no result screen within " +
                       std::to_string(static_cast<int>(s.maxSeconds)) + " s of game time");
            exitCode = kExitBelowBound;
        }
    }
    if (stars) {
        for (const levelcheck::LevelStats& st : stats) {
            if (st.wins == 0) {
                std::printf("level%d starScore none (the planner never won)\n", st.level);
                exitCode = kExitBelowBound;
                continue;
            }
            // Three distinct, rising thresholds even when the wins score alike, and spaced so the
            // score bar's marks (at s / s3 of its length) stand apart: one star by 60 % of the
            // three-star score and 15 % below two, two by 80 %.
            int three = std::max(st.winP85, st.winP50 + 10);
            int two = std::min(st.winP50, static_cast<int>(std::lround(0.8 * three)));
            int one = std::min({st.winP20, static_cast<int>(std::lround(0.6 * three)),
                                two - static_cast<int>(std::lround(0.15 * three))});
            std::printf("level%d starScore %d,%d,%d\n", st.level, one, two, three);
        }
        return exitCode;
    }
    std::fputs(levelcheck::tableText(stats).c_str(), stdout);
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
    check->add_option("--player", settings.players, "random, greedy or planner (default: all three)")
        ->check(CLI::IsMember(playerNames()));
    check->add_option("--report", settings.reportDir, "write BALANCE.md and difficulty.png into DIR");
    check
        ->add_option("--min-win-rate", settings.minWinRate, "exit 1 when the planner wins a level less often")
        ->check(CLI::Range(0.0, 1.0));
    CLI::App* stars =
        app.add_subcommand("stars", "the three star scores of each level from the planner's wins");
    addCommon(*stars, settings);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? kExitOk : kExitUsage;
    }
    std::string commandLine = "starfall-levels";
    for (int i = 1; i < argc; ++i) commandLine += std::string(" ") + argv[i];
    return run(settings, stars->parsed(), commandLine);
}
