// The shipped campaign as a player meets it level after level: no two levels are the same level
// (the same board with the same targets), and only the breathers open on the plain square.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "support/TestFiles.h"

namespace {

const std::string kShippedLevels = std::string(STARFALL_TEST_DIR) + "/../data/level/levelPoint.xml";

// The keys a level's targets are read from.
const char* const kTargetKeys[] = {"DelElement", "ice",      "wood",         "water",
                                   "clod",       "fruitNum", "foodNum0",     "foodNum1",
                                   "foodNum2",   "foodNum3", "killMosterNum"};

std::string joined(const platform::Value& value) {
    if (value.getType() != platform::Value::Type::Array) return value.asString();
    std::string out;
    for (const platform::Value& item : value.asValueVector()) out += item.asString() + "|";
    return out;
}

struct ShippedLevel {
    std::string board;    // the fixed cells, holes and water marks
    std::string targets;  // every target count and the monsters
    bool plainSquare = false;
};

std::vector<ShippedLevel> shippedLevels() {
    std::vector<ShippedLevel> levels;
    platform::Value root;
    if (!platform::PlistReader::parse(testing_support::readTextFile(kShippedLevels), root) ||
        root.getType() != platform::Value::Type::Dict)
        return levels;
    const platform::ValueMap& file = root.asValueMap();
    for (int n = 0;; ++n) {
        auto entry = file.find("level" + std::to_string(n));
        if (entry == file.end() || entry->second.getType() != platform::Value::Type::Dict) break;
        const platform::ValueMap& keys = entry->second.asValueMap();
        auto field = [&keys](const char* key) {
            auto found = keys.find(key);
            return found == keys.end() ? std::string() : joined(found->second);
        };
        ShippedLevel level;
        level.board = field("setting") + "/" + field("blisters");
        for (const char* key : kTargetKeys) level.targets += std::string(key) + "=" + field(key) + ";";
        level.targets += field("monster");
        std::string plain;
        for (int row = 0; row < 9; ++row) plain += "-1,-1,-1,-1,-1,-1,-1,-1,-1|";
        level.plainSquare = field("setting") == plain && field("blisters").empty();
        levels.push_back(level);
    }
    return levels;
}

TEST(CampaignLevels, NoTwoLevelsShareABoardAndTargets) {
    const std::vector<ShippedLevel> levels = shippedLevels();
    ASSERT_GE(levels.size(), 100u) << "the shipped level file reads";
    for (size_t a = 0; a < levels.size(); ++a)
        for (size_t b = a + 1; b < levels.size(); ++b) {
            EXPECT_FALSE(levels[a].board == levels[b].board && levels[a].targets == levels[b].targets)
                << "levels " << a << " and " << b << " are the same level";
            EXPECT_FALSE(!levels[a].plainSquare && levels[a].board == levels[b].board)
                << "levels " << a << " and " << b << " open on the same board";
        }
}

TEST(CampaignLevels, FewLevelsAreThePlainSquare) {
    // The plain square with random fill is a breather's board: one level in eight at most.
    int plain = 0;
    const std::vector<ShippedLevel> levels = shippedLevels();
    for (const ShippedLevel& level : levels) plain += level.plainSquare;
    ASSERT_FALSE(levels.empty());
    EXPECT_LE(plain, static_cast<int>(levels.size()) / 8 + 1);
}

}  // namespace
