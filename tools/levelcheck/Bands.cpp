#include "tools/levelcheck/Bands.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace levelcheck {

namespace {

constexpr int kEarlyLevels = 10;
constexpr double kEarlyCasual = 0.9;
constexpr int kHardFrom = 20;
constexpr double kHardCasual = 0.35, kHardLookahead = 0.85;
constexpr int kHardGapMin = 5, kHardGapMax = 10;
constexpr double kHardestTenthLookahead = 0.9;
constexpr double kWinnable = 0.7;
constexpr double kQuickWinShare = 0.05;
constexpr double kRandomFrom20 = 0.6, kRandomFrom60 = 0.25;
constexpr double kStepsUsed = 0.4;

std::string number(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string levelList(const std::vector<int>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        out += (out.empty() ? "" : ",") + std::to_string(levels[i]);
        if (j > i) out += "-" + std::to_string(levels[j]);
        i = j;
    }
    return out.empty() ? "-" : out;
}

std::vector<Band> checkBands(const std::vector<LevelStats>& stats) {
    std::map<std::string, std::map<int, const LevelStats*>> by;
    int last = -1;
    for (const LevelStats& s : stats) by[s.player][s.level] = &s, last = std::max(last, s.level);
    const auto& casual = by["casual"];
    const auto& lookahead = by["lookahead"];
    const auto& random = by["random"];
    std::vector<Band> bands;
    auto band = [&bands](const std::string& rule, bool checked, const std::vector<int>& missed,
                         const std::string& found = "") {
        Band b{rule, checked, checked && missed.empty(), found};
        if (checked && !missed.empty())
            b.detail = "missed by " + levelList(missed) + (found.empty() ? "" : "; ") + found;
        bands.push_back(b);
    };
    std::vector<int> missed;
    for (const auto& [level, s] : casual)
        if (level < kEarlyLevels && s->winRate < kEarlyCasual) missed.push_back(level);
    band("levels 0-9: casual wins >= 90 %", !casual.empty(), missed);

    std::vector<int> hard;
    for (const auto& [level, s] : casual) {
        auto other = lookahead.find(level);
        if (level >= kHardFrom && other != lookahead.end() && s->winRate <= kHardCasual &&
            other->second->winRate >= kHardLookahead)
            hard.push_back(level);
    }
    missed.clear();
    // Gaps between hard levels (and from level 20 to the first, from the last to the end).
    int previous = kHardFrom - kHardGapMin;
    for (int level : hard) {
        if (level - previous > kHardGapMax) missed.push_back(level);
        previous = level;
    }
    if (last - previous > kHardGapMax) missed.push_back(last);
    band("from level 20 a hard level (casual <= 35 %, lookahead >= 85 %) every 5-10 levels",
         !casual.empty() && !lookahead.empty(), missed, "hard: " + levelList(hard));

    std::vector<std::pair<double, int>> rates;
    for (const auto& [level, s] : lookahead) rates.emplace_back(s->winRate, level);
    std::sort(rates.begin(), rates.end());
    missed.clear();
    const size_t tenth = (rates.size() + 9) / 10;
    for (size_t i = 0; i < tenth && i < rates.size(); ++i)
        if (rates[i].first > kHardestTenthLookahead) missed.push_back(rates[i].second);
    std::sort(missed.begin(), missed.end());
    band("the hardest tenth: lookahead <= 90 %", !lookahead.empty(), missed);

    missed.clear();
    for (const auto& [level, s] : lookahead)
        if (s->winRate < kWinnable) missed.push_back(level);
    band("every level: lookahead >= 70 %", !lookahead.empty(), missed,
         rates.empty() ? "" : "lowest " + number(100 * rates.front().first, "%.0f") + " %");

    missed.clear();
    for (const auto& [level, s] : casual)
        if (level >= kEarlyLevels && s->plays && s->quickWins > kQuickWinShare * s->plays)
            missed.push_back(level);
    band("from level 10: casual wins in two taps or fewer in under 5 % of plays", !casual.empty(), missed);

    missed.clear();
    for (const auto& [level, s] : random)
        if ((level >= 60 && s->winRate > kRandomFrom60) || (level >= kHardFrom && s->winRate > kRandomFrom20))
            missed.push_back(level);
    band("random <= 60 % from level 20, <= 25 % from level 60", !random.empty(), missed);

    missed.clear();
    for (const auto& [level, s] : lookahead)
        if (!s->breather && s->wins && s->steps && s->winMovesP50 < kStepsUsed * s->steps)
            missed.push_back(level);
    band("lookahead's median win uses >= 40 % of the steps (breathers aside)", !lookahead.empty(), missed);
    return bands;
}

std::string bandsText(const std::vector<Band>& bands) {
    std::string out;
    for (const Band& b : bands) {
        if (!b.checked) continue;
        out += std::string(b.met ? "met     " : "NOT MET ") + b.rule +
               (b.detail.empty() ? "" : " (" + b.detail + ")") + "\n";
    }
    return out;
}

std::string bandsMarkdown(const std::vector<Band>& bands) {
    std::string out = "| band | met | |\n|---|---|---|\n";
    for (const Band& b : bands)
        if (b.checked) out += "| " + b.rule + " | " + (b.met ? "yes" : "**no**") + " | " + b.detail + " |\n";
    return out;
}

std::string rangesMarkdown(const std::vector<LevelStats>& stats, const std::vector<std::string>& players) {
    std::map<int, std::map<std::string, std::pair<double, int>>> sums;
    for (const LevelStats& s : stats) {
        auto& sum = sums[s.level / 10][s.player];
        sum.first += s.winRate;
        ++sum.second;
    }
    std::string out = "| levels |";
    for (const std::string& p : players) out += " " + p + " |";
    out += "\n|---|";
    for (size_t i = 0; i < players.size(); ++i) out += "---|";
    out += "\n";
    for (const auto& [range, byPlayer] : sums) {
        out += "| " + std::to_string(range * 10) + "-" + std::to_string(range * 10 + 9) + " |";
        for (const std::string& p : players) {
            auto found = byPlayer.find(p);
            out += found == byPlayer.end() || !found->second.second
                       ? " - |"
                       : " " + number(100 * found->second.first / found->second.second, "%.0f") + " % |";
        }
        out += "\n";
    }
    return out;
}

}  // namespace levelcheck
