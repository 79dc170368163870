#pragma once
// What a check prints: the table on standard output, and with --report DIR a Markdown report
// (BALANCE.md style) beside a picture of the difficulty curve.
#include <string>
#include <vector>

#include "tools/levelcheck/Checker.h"

namespace levelcheck {

std::string tableText(const std::vector<LevelStats>& stats);
// Game time over wall time of one play on one core, over all plays of the check.
double speedRatio(const std::vector<LevelStats>& stats);
// Writes DIR/BALANCE.md and DIR/difficulty.png; "" or what could not be written.
std::string writeReport(const std::string& dir, const CheckPlan& plan, const std::vector<LevelStats>& stats,
                        const std::string& command);
// The win rate by level of each player as a PNG line chart (0-100 % up, levels across).
// One run of the planner over the levels with some of the items: none, every kind, or one.
struct ItemRun {
    int itemKind = -2;              // -2 no items, -1 every kind, 0-4 that kind alone
    std::vector<LevelStats> stats;  // the planner's, level by level
};
// The planner's win rate per level in each run, the item uses, and per item kind the levels
// where it raised the win rate over the run without items. `runs` starts with the run without.
std::string itemsTableText(const std::vector<ItemRun>& runs);
// The kinds whose run alone raised the win rate on no level (by more than one play).
std::vector<std::string> uselessItems(const std::vector<ItemRun>& runs);
// Writes DIR/ITEMS.md; "" or what could not be written.
std::string writeItemsReport(const std::string& dir, const CheckPlan& plan, const std::vector<ItemRun>& runs,
                             const std::string& command);
bool drawCurve(const std::string& file, const std::vector<LevelStats>& stats,
               const std::vector<std::string>& players);

}  // namespace levelcheck
