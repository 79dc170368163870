#pragma once
// Boards for tests, described in the level file's own words.
//
//   writeTestLevel(tempDir(), 0, {
//       "1,1,2,3,4,5,6,1,2",      // row 0 (top), column 0 first
//       "-1,-1,8,8,0,0,10,11,12", // -1 random piece, 0 hole, 8 ice, 10 clod, 11 wood, 12 block
//       "1001,1002,2,3,4,5,6,1,2",// fruit: 1001 top-left, 1002 top-right ...
//       "1003,1004,...",          // ... 1003 bottom-left, 1004 bottom-right; 2002-2005 food
//       ...                       // 10001-10009: a prop of kind code % 10000
//   }, {{"MaxStep", "25"}, {"DelElement", "0,0,12"}, {"monster", "300,2;500"}});
//
// writes "<dir>/level/levelPoint.xml" holding "MaxLevel" = level + 1 and the dictionary
// "level<level>", puts <dir> first on FileUtils' search paths (the data root stays, so the
// generated pictures still load), sets EGameData's level count and calls
// EGameData::getInstance()->init(level). Afterwards the board rules can be built on it.
//
// Rows are written verbatim as the strings of "setting": give fewer than 9 to leave the
// rest random, none ({}) for a level without a fixed layout. Every other key gets a quiet
// default (below) unless `keys` names it. The array keys "blisters" and "monster" take
// their entries separated by ";" ("300,2;500" is two monsters, "" none).
//
// Defaults: "MaxStep" "20", "starScore" "1000,2000,3000", "DelElement" "0,0,0,0,0,0",
// every single-count target "0", "Probabily" "17,17,17,16,16,16", no water, no monsters.
#include <map>
#include <string>
#include <vector>

#include "support/PlatformTest.h"

namespace testing_support {

using LevelRows = std::vector<std::string>;
using LevelKeys = std::map<std::string, std::string>;

// The full description of one level, for tests that need more than the short form, such as
// a key left out entirely.
struct TestLevelContents {
    LevelRows setting;
    LevelKeys keys;                 // overrides the defaults; "blisters"/"monster" split on ";"
    std::vector<std::string> omit;  // keys written not at all
};

// The plist text of a level file holding one level.
std::string testLevelXml(int level, const TestLevelContents& contents);
// Writes "<dir>/level/levelPoint.xml" with `xml` verbatim (also for malformed files) and
// puts <dir> first on the search paths. Returns the file's path.
std::string writeLevelFile(const std::string& dir, const std::string& xml);

// Writes the level, then EGameData::init(level). Returns the file's path.
std::string writeTestLevel(const std::string& dir, int level, const LevelRows& rows,
                           const LevelKeys& keys = {});
std::string writeTestLevelContents(const std::string& dir, int level, const TestLevelContents& contents);

// The platform fixture plus a fresh EGameData per test (destroyed in TearDown), with the
// game's screens in the scene flow.
class TestLevelFixture : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // writeTestLevel into this test's temporary directory.
    void loadLevel(const LevelRows& rows, const LevelKeys& keys = {}, int level = 0);
    void loadLevelContents(const TestLevelContents& contents, int level = 0);
};

}  // namespace testing_support
