#include "tools/levelcheck/Report.h"

#include "tools/levelcheck/Bands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "tools/levelcheck/Players.h"

namespace levelcheck {

namespace {

// Declared apart from its body because the printf attribute goes on a declaration; with it the
// compiler checks the arguments against the pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // vsnprintf never writes past the buffer: a result longer than 511 characters is cut there and
    // still ends in a null.
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

struct Colour {
    Uint8 r, g, b;
};
// random, greedy, planner, lookahead, casual, then others.
const Colour kLine[] = {{200, 60, 60}, {230, 150, 20}, {40, 90, 200}, {40, 160, 80}, {150, 60, 180}};
const char* kLineName[] = {"red", "orange", "blue", "green", "violet"};
constexpr size_t kLines = sizeof kLine / sizeof kLine[0];

// Fills a square centred on the point: thick 0 is one pixel, 1 is 3 by 3, 3 is 7 by 7. It writes
// whole 32-bit pixels, so the surface must have four bytes per pixel.
void plot(SDL_Surface* s, int x, int y, Colour c, int thick) {
    for (int dy = -thick; dy <= thick; ++dy)
        for (int dx = -thick; dx <= thick; ++dx) {
            int px = x + dx, py = y + dy;
            // Clips pixel by pixel, so a mark at the edge loses only the part that lies outside
            // the surface.
            if (px < 0 || py < 0 || px >= s->w || py >= s->h) continue;
            // The pitch counts bytes, not pixels, so the row is found through a byte pointer
            // before the cast to 32-bit pixels.
            auto* row = static_cast<Uint8*>(s->pixels) + py * s->pitch;
            Uint32* pixel = reinterpret_cast<Uint32*>(row) + px;
            *pixel = SDL_MapRGB(s->format, c.r, c.g, c.b);
        }
}

// Bresenham's line in integers, for any direction; dy is kept negative so one error term serves
// both axes. From (0,0) to (3,1) it starts with err 2 and plots (0,0), (1,0), (2,1) and (3,1).
void line(SDL_Surface* s, int x0, int y0, int x1, int y1, Colour c, int thick) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        plot(s, x0, y0, c, thick);
        if (x0 == x1 && y0 == y1) break;
        // Doubled once before both tests: the first test changes err, and the second must still
        // judge the old value. Both may pass, which makes a diagonal step.
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

}  // namespace

// One line per level and player, in the order of the statistics. The widths in the pattern follow
// the heading, so a changed column needs both edited.
std::string tableText(const std::vector<LevelStats>& stats) {
    std::string out = "level player   plays  win%  steps-left  score p20/p50/p85      stars 0/1/2/3  stuck\n";
    for (const LevelStats& s : stats) {
        out += format("%5d %-8s %5d %5.0f %11.1f  %6d/%6d/%6d  %4d/%d/%d/%d  %zu", s.level, s.player.c_str(),
                      s.plays, s.winRate * 100, s.meanStepsLeft, s.scoreP20, s.scoreP50, s.scoreP85,
                      s.starShare[0], s.starShare[1], s.starShare[2], s.starShare[3], s.stuckSeeds.size());
        // Each stuck seed is named so that the play can be repeated. The cast fits %llu on
        // platforms where uint64_t is another type.
        for (uint64_t seed : s.stuckSeeds) out += format(" seed=%llu", static_cast<unsigned long long>(seed));
        out += "\n";
    }
    return out;
}

// Divides the totals instead of averaging the ratios, so long plays weigh more: 900 s of game in 3
// s of wall time gives 300. With no wall time measured it gives 0.
double speedRatio(const std::vector<LevelStats>& stats) {
    double game = 0, wall = 0;
    for (const LevelStats& s : stats) game += s.gameSeconds, wall += s.wallSeconds;
    return wall > 0 ? game / wall : 0;
}

bool drawCurve(const std::string& file, const std::vector<LevelStats>& stats,
               const std::vector<std::string>& players) {
    std::vector<int> levels;
    for (const LevelStats& s : stats)
        if (std::find(levels.begin(), levels.end(), s.level) == levels.end()) levels.push_back(s.level);
    const int width = 1000, height = 400, left = 40, right = 20, top = 20, bottom = 30;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    const int plotW = width - left - right, plotH = height - top - bottom;
    auto xOf = [&](size_t i) {
        return left + (levels.size() > 1 ? static_cast<int>(i * plotW / (levels.size() - 1)) : plotW / 2);
    };
    auto yOf = [&](double rate) { return top + static_cast<int>(std::lround((1 - rate) * plotH)); };
    // Grid every 10 %, stronger at the bounds the campaign keeps (60 % and 85 %); a tick every 10 levels.
    for (int p = 0; p <= 10; ++p) {
        const bool bound = p == 6 || p == 0 || p == 10;
        const Uint8 g = bound ? 150 : 225;
        line(surface, left, yOf(p / 10.0), width - right, yOf(p / 10.0), {g, g, g}, 0);
    }
    line(surface, left, yOf(0.85), width - right, yOf(0.85), {190, 190, 190}, 0);
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] % 10 == 0) line(surface, xOf(i), top + plotH, xOf(i), top + plotH + 8, {80, 80, 80}, 0);
    for (size_t p = 0; p < players.size(); ++p) {
        const Colour colour = kLine[std::min(p, kLines - 1)];
        int lastX = -1, lastY = -1;
        for (size_t i = 0; i < levels.size(); ++i) {
            for (const LevelStats& s : stats) {
                if (s.level != levels[i] || s.player != players[p]) continue;
                const int x = xOf(i), y = yOf(s.winRate);
                if (lastX >= 0) line(surface, lastX, lastY, x, y, colour, 1);
                plot(surface, x, y, colour, 3);
                lastX = x, lastY = y;
            }
        }
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

std::string writeReport(const std::string& dir, const CheckPlan& plan, const std::vector<LevelStats>& stats,
                        const std::string& command) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string picture = "difficulty.png";
    if (!drawCurve(dir + "/" + picture, stats, plan.players))
        return "cannot write '" + dir + "/" + picture + "'";
    std::ofstream md(dir + "/BALANCE.md");
    if (!md) return "cannot write '" + dir + "/BALANCE.md'";
    md << "# Campaign balance\n\n"
       << "Written by `" << command << "`: every level played " << plan.plays
       << " times by each computer player, through the real level scene, headless (seeds " << plan.seed
       << " to " << plan.seed + plan.plays - 1 << ", the same boards for every player).\n\n"
       << "Players: `random` taps any legal group or prop; `greedy` the largest group, a prop first when it "
          "reaches a target; `planner` rates every move one step ahead on a copy of the board by what it "
          "does for the remaining targets and steps; `lookahead` tries every legal tap on a model of the "
          "board with a few short random continuations each and keeps the best mean outcome against the "
          "targets and steps; `casual` taps as a new player does: a prop that reaches a target, else the "
          "largest group touching one, else a random group of three or more.\n\n";
    md << "![difficulty curve](" << picture
       << ")\n\n*Win rate by level (0-100 %, grid every 10 %, the 60 % and "
          "85 % lines marked); ";
    for (size_t p = 0; p < plan.players.size(); ++p)
        md << (p ? ", " : "") << plan.players[p] << " " << kLineName[std::min(p, kLines - 1)];
    md << ".*\n\n";
    md << format(
        "Speed: one play runs %.0f times faster than real time on one core (game time over wall time, "
        "fixed step %.4f s).\n\n",
        speedRatio(stats), plan.play.dt);
    // Summary per player.
    md << "| player | levels won in every play | mean win rate | lowest win rate (level) "
          "|\n|---|---|---|---|\n";
    for (const std::string& player : plan.players) {
        int all = 0, count = 0;
        double sum = 0, lowest = 2;
        int lowestLevel = -1;
        for (const LevelStats& s : stats) {
            if (s.player != player) continue;
            ++count;
            sum += s.winRate;
            all += s.wins == s.plays;
            if (s.winRate < lowest) lowest = s.winRate, lowestLevel = s.level;
        }
        md << format("| %s | %d of %d | %.0f %% | %.0f %% (%d) |\n", player.c_str(), all, count,
                     count ? 100 * sum / count : 0.0, lowest <= 1 ? 100 * lowest : 0.0, lowestLevel);
    }
    md << "\n## Bands\n\n"
       << bandsMarkdown(checkBands(stats)) << "\n## Mean win rate by ten levels\n\n"
       << rangesMarkdown(stats, plan.players) << "\n## Every level\n";
    md << "\n| level | player | win % | steps left (wins) | taps of a win (median) / steps | wins in two "
          "taps or fewer "
          "| score p20 / p50 / p85 | stars 0/1/2/3 | stuck |\n"
          "|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelStats& s : stats) {
        md << format("| %d | %s | %.0f | %.1f | %d / %d | %d | %d / %d / %d | %d/%d/%d/%d | ", s.level,
                     s.player.c_str(), s.winRate * 100, s.meanStepsLeft, s.winMovesP50, s.steps, s.quickWins,
                     s.scoreP20, s.scoreP50, s.scoreP85, s.starShare[0], s.starShare[1], s.starShare[2],
                     s.starShare[3]);
        if (s.stuckSeeds.empty()) md << "0";
        for (uint64_t seed : s.stuckSeeds) md << "seed " << seed << " ";
        md << " |\n";
    }
    return md ? "" : "cannot write '" + dir + "/BALANCE.md'";
}

namespace {

// Gives the run's name for headings and rows; the kinds follow ItemRun::itemKind, where negative
// values stand for whole sets.
std::string runName(int itemKind) {
    if (itemKind == -2) return "none";
    if (itemKind == -1) return "items";
    return itemName(itemKind);
}

// A play that met its targets is the planner's win even when the game then hung in the end
// bonus (that is reported as stuck on its own).
double metRate(const LevelStats& s) { return s.plays ? static_cast<double>(s.metTargets) / s.plays : 0; }

// Adds up the uses of all kinds, so a run with every item shows its total spending.
double usesPerPlay(const LevelStats& s) {
    int uses = 0;
    for (int u : s.itemUses) uses += u;
    return s.plays ? static_cast<double>(uses) / s.plays : 0;
}

// Per run with items: the levels where it won more often than the run without, and by how much.
// A level counts as raised or lowered when the two runs differ by more than one play: one play
// either way is the noise of a changed board.
struct ItemGain {
    std::string name;
    // A level within one play of the base counts in levels only, so raised and lowered need not
    // add up to it.
    int raised = 0, lowered = 0, levels = 0;
    double gainSum = 0;    // percentage points over the levels raised
    double lossSum = 0;    // over the levels lowered
    double changeSum = 0;  // over every level
    double usesSum = 0;    // items spent per play, summed over the levels
    std::vector<int> raisedLevels;
};

// Returns one entry per run after the first, in order: entry r - 1 belongs to runs[r], which
// uselessItems relies on.
std::vector<ItemGain> gainsOf(const std::vector<ItemRun>& runs) {
    std::vector<ItemGain> gains;
    if (runs.empty()) return gains;
    const std::vector<LevelStats>& base = runs.front().stats;
    for (size_t r = 1; r < runs.size(); ++r) {
        ItemGain g;
        g.name = runName(runs[r].itemKind);
        for (size_t i = 0; i < runs[r].stats.size() && i < base.size(); ++i) {
            const double delta = 100 * (metRate(runs[r].stats[i]) - metRate(base[i]));
            // What one play is worth in points: 5 with 20 plays. Going from 10 wins to 11 is a
            // change of 5 and does not count, 12 wins is 10 and does. The 1e-9 absorbs rounding,
            // as 0.55 - 0.5 comes out slightly above 0.05.
            const double onePlay = base[i].plays ? 100.0 / base[i].plays : 100;
            ++g.levels;
            g.usesSum += usesPerPlay(runs[r].stats[i]);
            g.changeSum += delta;
            if (delta > onePlay + 1e-9)
                ++g.raised, g.gainSum += delta, g.raisedLevels.push_back(base[i].level);
            // Delta is negative here, so subtracting it keeps the loss a positive sum.
            if (delta < -onePlay - 1e-9) ++g.lowered, g.lossSum -= delta;
        }
        gains.push_back(g);
    }
    return gains;
}

}  // namespace

std::string itemsTableText(const std::vector<ItemRun>& runs) {
    if (runs.empty()) return "";
    std::string out = "level plays";
    // Nine characters, a space and the percent sign make 11, the width of the " %10.0f" cells
    // below.
    for (const ItemRun& run : runs) out += format(" %9s%%", runName(run.itemKind).c_str());
    out += "  uses/play  stuck\n";
    const size_t levels = runs.front().stats.size();
    for (size_t i = 0; i < levels; ++i) {
        const LevelStats& base = runs.front().stats[i];
        out += format("%5d %5d", base.level, base.plays);
        // Counts the stuck plays of this level over all runs, not of one run.
        size_t stuck = 0;
        for (const ItemRun& run : runs) {
            out += format(" %10.0f", i < run.stats.size() ? 100 * metRate(run.stats[i]) : 0.0);
            if (i < run.stats.size()) stuck += run.stats[i].stuckSeeds.size();
        }
        // The uses of the run with every item (the second), when there is one.
        out +=
            format("  %9.1f  %5zu\n",
                   runs.size() > 1 && i < runs[1].stats.size() ? usesPerPlay(runs[1].stats[i]) : 0.0, stuck);
    }
    out += "\nitem       raised  mean gain  lowered  mean loss  mean change  uses/play  levels raised\n";
    // The mean gain and loss are taken over the levels raised or lowered, the mean change and uses
    // over every level compared; each division is guarded because its count can be 0.
    for (const ItemGain& g : gainsOf(runs)) {
        out += format("%-10s %6d %9.1f  %7d %9.1f  %+11.1f  %9.2f  %s\n", g.name.c_str(), g.raised,
                      g.raised ? g.gainSum / g.raised : 0.0, g.lowered,
                      g.lowered ? g.lossSum / g.lowered : 0.0, g.levels ? g.changeSum / g.levels : 0.0,
                      g.levels ? g.usesSum / g.levels : 0.0, levelList(g.raisedLevels).c_str());
    }
    return out;
}

// Looks only at runs of a single kind; the run with every item says nothing about one of them.
std::vector<std::string> uselessItems(const std::vector<ItemRun>& runs) {
    std::vector<std::string> useless;
    const std::vector<ItemGain> gains = gainsOf(runs);
    for (size_t r = 1; r < runs.size() && r - 1 < gains.size(); ++r)
        if (runs[r].itemKind >= 0 && gains[r - 1].raised == 0) useless.push_back(gains[r - 1].name);
    return useless;
}

// The runs must not be empty, as the level table reads the first one directly. The plan must still
// carry the item count of the runs with items, which the text quotes.
std::string writeItemsReport(const std::string& dir, const CheckPlan& plan, const std::vector<ItemRun>& runs,
                             const std::string& command) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    const std::string file = dir + "/ITEMS.md";
    std::ofstream md(file);
    if (!md) return "cannot write '" + file + "'";
    md << "# What the player's items do for the planner\n\n"
       << "Written by `" << command << "`: every level played " << plan.plays
       << " times by the planner through the real level scene, headless (seeds " << plan.seed << " to "
       << plan.seed + plan.plays - 1 << ", the same boards in every run), once without items and then with "
       << plan.play.items << " of each item in the profile (`items`) and with " << plan.play.items
       << " of one kind alone. Items are used through the item bar as a player uses them; they cost no "
          "step. The planner spends one when it does more for the open targets than its best tap (and at "
          "least a blocker's worth), freely in the last "
       << kPlannerItemEndSteps
       << " steps, a colour change when the group it makes is clearly better than the best tap, a "
          "reshuffle when no tap serves a target.\n\n";
    md << "A play counts as won when it met its targets. A level counts as raised (lowered) when the run "
          "won it more than one play more (less) often than the run without items; the mean change is over "
          "every level.\n\n";
    md << "| item | levels where it raised the win rate | mean gain (points) | levels where it lowered it | "
          "mean loss | mean change | items spent per play | levels raised "
          "|\n|---|---|---|---|---|---|---|---|\n";
    for (const ItemGain& g : gainsOf(runs))
        md << format("| %s | %d of %d | %.1f | %d | %.1f | %+.1f | %.2f | %s |\n", g.name.c_str(), g.raised,
                     g.levels, g.raised ? g.gainSum / g.raised : 0.0, g.lowered,
                     g.lowered ? g.lossSum / g.lowered : 0.0, g.levels ? g.changeSum / g.levels : 0.0,
                     g.levels ? g.usesSum / g.levels : 0.0, levelList(g.raisedLevels).c_str());
    md << "\n| level |";
    for (const ItemRun& run : runs) md << " " << runName(run.itemKind) << " win % |";
    md << " items spent per play |\n|---|";
    // One rule cell per run; the level's cell comes with the line before and the uses cell with
    // the line after, to match the heading's columns.
    for (size_t r = 0; r < runs.size(); ++r) md << "---|";
    md << "---|\n";
    for (size_t i = 0; i < runs.front().stats.size(); ++i) {
        md << "| " << runs.front().stats[i].level << " |";
        for (const ItemRun& run : runs)
            md << format(" %.0f |", i < run.stats.size() ? 100 * metRate(run.stats[i]) : 0.0);
        md << format(" %.1f |\n",
                     runs.size() > 1 && i < runs[1].stats.size() ? usesPerPlay(runs[1].stats[i]) : 0.0);
    }
    return md ? "" : "cannot write '" + file + "'";
}

}  // namespace levelcheck
