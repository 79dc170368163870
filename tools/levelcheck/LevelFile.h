#pragma once
// The level file as the checker reads it before playing: does it parse, which levels does it
// hold, can each level end. Problems are sentences for the terminal.
#include <string>
#include <vector>

namespace levelcheck {

struct LevelFileCheck {
    int levelCount = 0;                 // "MaxLevel"
    std::vector<std::string> problems;  // empty: every level can be played
};

// Reads the level file found through the search paths (the pack's, or the one preparePlays
// put first).
LevelFileCheck checkLevelFile();

// "0-99", "7", "0-9,20,30-32" -> the level numbers, in order; false with `error` set for text
// that is not such a list.
bool parseLevelList(const std::string& text, std::vector<int>& levels, std::string& error);

}  // namespace levelcheck
