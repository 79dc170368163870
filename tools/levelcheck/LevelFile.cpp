#include "tools/levelcheck/LevelFile.h"

#include <cstdlib>
#include <sstream>

#include "data/EGameData.h"
#include "data/LevelFile.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"

namespace levelcheck {

namespace {

bool hasTarget(const platform::ValueMap& dict) {
    for (int count : LevelFile::numbers(dict, "DelElement"))
        if (count > 0) return true;
    for (const char* key : {"ice", "wood", "water", "clod", "fruitNum", "foodNum0", "foodNum1", "foodNum2",
                            "foodNum3", "killMosterNum"})
        if (LevelFile::number(dict, key) > 0) return true;
    return false;
}

}  // namespace

LevelFileCheck checkLevelFile() {
    LevelFileCheck check;
    const std::string file = EGameData::kLevelFile;
    const std::string path = platform::FileUtils::getInstance().fullPathForFilename(file);
    if (!platform::FileUtils::getInstance().isFileExist(file)) {
        check.problems.push_back("no level file '" + file + "'");
        return check;
    }
    const LevelFile levels = LevelFile::read(file);
    if (!levels.readable()) {
        check.problems.push_back("the level file '" + path + "' does not parse (not a property list)");
        return check;
    }
    check.levelCount = levels.levelCount();
    if (check.levelCount <= 0) check.problems.push_back("the level file '" + path + "' has no \"MaxLevel\"");
    for (int level = 0; level < check.levelCount; ++level) {
        const platform::ValueMap* entry = levels.level(level);
        if (!entry) {
            check.problems.push_back("level " + std::to_string(level) + ": no dictionary \"level" +
                                     std::to_string(level) + "\"");
            continue;
        }
        const platform::ValueMap& dict = *entry;
        const bool steps = LevelFile::number(dict, "MaxStep") > 0;
        const bool targets = hasTarget(dict);
        if (!steps && !targets) {
            check.problems.push_back("level " + std::to_string(level) +
                                     ": no targets and no steps: the level can never end");
        } else if (!steps) {
            check.problems.push_back("level " + std::to_string(level) +
                                     ": no steps (\"MaxStep\"): no move can be made, the level never ends");
        } else if (!targets) {
            check.problems.push_back("level " + std::to_string(level) +
                                     ": no targets: it is won before the first move");
        }
    }
    return check;
}

// "3,5,10-12" gives 3, 5, 10, 11, 12, with order and repeats kept as typed. On failure, levels may
// still hold the parts read before the bad one.
bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error) {
    levels.clear();
    std::stringstream list(text);
    std::string part;
    // Digits only, so signs and spaces are refused; at most six of them, which keeps atoi within
    // the range of int.
    auto whole = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::atoi(s.c_str());
        return true;
    };
    while (std::getline(list, part, ',')) {
        // Splits at the first dash: "1-2-3" fails on its second half "2-3", and "-5" on its empty
        // first half.
        const size_t dash = part.find('-');
        int from = 0, to = 0;
        // A single number is read into both ends and becomes a range of one.
        bool ok = dash == std::string::npos
                      ? whole(part, from) && whole(part, to)
                      : whole(part.substr(0, dash), from) && whole(part.substr(dash + 1), to);
        if (!ok || to < from) {
            error = "'" + text + "' is not a list of levels (such as 0-99 or 3,5,10-12)";
            return false;
        }
        for (int level = from; level <= to; ++level) levels.push_back(level);
    }
    // Empty text yields no parts at all, so the loop cannot reject it.
    if (levels.empty()) {
        error = "no levels given";
        return false;
    }
    return true;
}

}  // namespace levelcheck
