// Scripts that would never end a run: endless files, events and drags years away, points
// far outside any screen. Each is a bad script naming its line (exit 2 from the host).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hosts/desktop/Script.h"

namespace {

using desktop::ScriptParse;

// A drag is judged by its end, start plus duration: 3000 + 601 is 3601, one second past the 3600 a
// script may run.
TEST(ScriptHardening, TimesDragsAndPointsBeyondTheBoundsAreBadLines) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"1 tap 1 1\n1e9 tap 320 480\n", 2, "later than a script may run"},
        {"3600.001 key back\n", 1, "later than a script may run"},
        {"1.0 drag 1 2 3 4 1e9\n", 1, "ends later than a script may run"},
        {"3000 drag 1 2 3 4 601\n", 1, "ends later than a script may run"},
        {"1.0 tap 1e300 5\n", 1, "too far out"},
        {"1.0 drag 1 2 3 -1e7 1\n", 1, "too far out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptParse parsed = desktop::parseScript(c.script, "long.txt");
        EXPECT_FALSE(parsed.ok);
        // With a start position of 0, rfind can match only at the very beginning, so the error
        // must open with the file and line, "long.txt:2: " in the first case.
        EXPECT_EQ(parsed.error.rfind("long.txt:" + std::to_string(c.line) + ": ", 0), 0u) << parsed.error;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
    }
}

TEST(ScriptHardening, EventsUpToTheBoundsStillPlay) {
    // Both events end at exactly 3600 seconds, the drag as 3000 + 600, so the limit itself has to
    // be accepted.
    ScriptParse parsed = desktop::parseScript("3600 tap 100000 -100000\n3000 drag 0 0 1 1 600\n", "edge.txt");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.events.size(), 2u);
}

TEST(ScriptHardening, AnEndlessOrHugeFileIsRefusedWithoutReadingItAll) {
    const std::string big = testing::TempDir() + "/big-script.txt";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string line = "1 tap 1 1\n";
        // One more line is written even when the count equals the limit, so the file always ends
        // up over it.
        for (std::size_t written = 0; written <= desktop::kMaxScriptBytes; written += line.size())
            out << line;
    }
    // /dev/zero has no end, so a loader that read everything before checking the size would hang
    // here.
    for (const std::string& path : {std::string("/dev/zero"), big}) {
        SCOPED_TRACE(path);
        ScriptParse parsed = desktop::loadScript(path);
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find(path + ": a script may hold at most 1 MB"), std::string::npos)
            << parsed.error;
    }
}

}  // namespace
