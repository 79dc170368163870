// Level 0 played to its passed screen from the keyboard alone: the real game, headless, a
// script of key presses only (the guide's Enter on the centre, then the cursor snaking over the
// board with an Enter on every cell, as a player trying each group would).
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/data/KeyValueStore.h"
#include "support/GameRun.h"

namespace {

class KeyboardPlay : public testing_support::GameRun {};

std::string snakeScript() {
    std::ostringstream script;
    script << "7.2 key enter\n";  // the guide points at the centre, where the cursor starts
    double time = 9.0;
    int column = 4, row = 4;
    char line[64];
    auto press = [&](const char* key, double after) {
        std::snprintf(line, sizeof line, "%.2f key %s\n", time, key);
        script << line;
        time += after;
    };
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (int r = 0; r < 9; ++r) {
            for (int i = 0; i < 9; ++i) {
                const int c = r % 2 == 0 ? i : 8 - i;
                for (; column < c; ++column) press("right", 0.05);
                for (; column > c; --column) press("left", 0.05);
                for (; row < r; ++row) press("down", 0.05);
                for (; row > r; --row) press("up", 0.05);
                press("enter", 1.25);  // one tap a clock second: the level ignores a second one
            }
        }
    }
    return script.str();
}

TEST_F(KeyboardPlay, LevelZeroIsPassedFromTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(expectDataPack());
    const std::string keys = snakeScript();
    ASSERT_EQ(keys.find(" tap "), std::string::npos) << "keys only";
    ASSERT_EQ(runGame("--headless --mute --seed 7 --clock 1800000000 --level 0 " + script(keys)), 0)
        << errors();
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    ASSERT_TRUE(store.open(dir + "/profile.sqlite"));
    EXPECT_GT(store.getIntegerForKey("LEVEL0", 0), 0) << "level 0 was passed and its score kept";
    store.close();
}

}  // namespace
