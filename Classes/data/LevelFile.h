#pragma once
// The level file ("level/levelPoint.xml") as every reader of it sees it: the level count
// ("MaxLevel"), one level's dictionary ("level<N>"), and its numbers and number lists.
//
// A number is read as atoi reads it (leading blanks, an optional sign, the digits up to the
// first other character; 0 for text), but a value beyond the int range is cut to the nearest
// end of it with one log line instead of being undefined. A missing key reads as 0, a list as
// empty. Lists are split on "," with empty fields skipped ("5,,3" is 5 and 3). A missing or
// malformed file reads as an empty one (one log line from the reader); nothing here crashes.
#include <string>
#include <vector>

#include "platform/base/Value.h"

class LevelFile final {
public:
    static constexpr const char* kFile = "level/levelPoint.xml";

    // Reads `file` through the search paths.
    static LevelFile read(const std::string& file = kFile);
    explicit LevelFile(platform::ValueMap root) : m_root(std::move(root)) {}

    // The file parsed into a dictionary that holds something.
    bool readable() const { return !m_root.empty(); }
    // "MaxLevel", 0 when it is missing (never below 0).
    int levelCount() const;
    // The dictionary of level `number` (from 0), nullptr when the file holds none for it
    // (whatever "MaxLevel" says).
    const platform::ValueMap* level(int number) const;

    // The number under `key` of `dict`, read from the value's text (a plist integer reads as
    // itself, an array or dictionary as 0).
    static int number(const platform::ValueMap& dict, const char* key);
    // The numbers of the list under `key`, empty when it is missing.
    static std::vector<int> numbers(const platform::ValueMap& dict, const char* key);
    // The numbers of one list.
    static std::vector<int> numberList(const std::string& text);
    // The strings of the array under `key`; a missing key, or one of another type, is empty.
    static std::vector<std::string> strings(const platform::ValueMap& dict, const char* key);

    // One number as atoi reads it; false (with `value` cut to the int range) when it is beyond.
    static bool parseNumber(const std::string& text, int& value);

private:
    platform::ValueMap m_root;
};
