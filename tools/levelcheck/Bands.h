#pragma once
// The bands a campaign is held to, checked against a check's stats: near-certain early wins for
// a casual player, a hard level every five to ten levels from level 20, a hardest tenth that is
// hard for the look-ahead player too while every level stays winnable, no trivial level, random
// play kept low, steps that a good player needs. Each band is met or names the levels that miss.
#include <string>
#include <vector>

#include "tools/levelcheck/Checker.h"

namespace levelcheck {

struct Band {
    std::string rule;
    bool checked = false;  // false when the check lacked a player the band is about
    bool met = false;
    std::string detail;  // what missed, or what was found
};

std::vector<Band> checkBands(const std::vector<LevelStats>& stats);
// The bands as lines for the terminal, and as a Markdown table for the report.
std::string bandsText(const std::vector<Band>& bands);
std::string bandsMarkdown(const std::vector<Band>& bands);
// Per player, the mean win rate over each range of ten levels, as a Markdown table.
std::string rangesMarkdown(const std::vector<LevelStats>& stats, const std::vector<std::string>& players);

// "3,5,10-12": levels in order, runs joined; "-" for none.
std::string levelList(const std::vector<int>& levels);

}  // namespace levelcheck
