// Input scripts: reading them (bad lines are reported with their line number) and playing
// them through the real event dispatcher at the right game times.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts/desktop/Script.h"
#include "hosts/desktop/ScriptPlayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "support/PlatformTest.h"

namespace {

using desktop::parseScript;
using desktop::ScriptEvent;
using desktop::ScriptParse;

TEST(DesktopHostScript, ReadsEveryVerbSkipsCommentsAndSortsByTime) {
    ScriptParse parsed = parseScript(
        "# warm-up\n"
        "\n"
        "6.0 screenshot out.png   # the result\n"
        "1.50 tap 320 480\n"
        "  2.0 drag 320 480 320 200 0.5\n"
        "4.0 key back\n"
        "4.0 key menu\n"
        "7.0 window 800 600\n"
        "7.5 click 10 20\n",
        "play.txt");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.events.size(), 7u);
    const auto& e = parsed.events;
    EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Tap);
    EXPECT_DOUBLE_EQ(e[0].time, 1.5);
    EXPECT_EQ(e[0].from, platform::Vec2(320, 480));
    EXPECT_EQ(e[0].line, 4);
    EXPECT_EQ(e[1].kind, ScriptEvent::Kind::Drag);
    EXPECT_EQ(e[1].to, platform::Vec2(320, 200));
    EXPECT_DOUBLE_EQ(e[1].duration, 0.5);
    EXPECT_EQ(e[2].keyCode, platform::kKeyBack);
    EXPECT_EQ(e[3].keyCode, platform::kKeyMenu) << "ties keep the file's order";
    EXPECT_EQ(e[4].kind, ScriptEvent::Kind::Screenshot);
    EXPECT_EQ(e[4].path, "out.png");
    EXPECT_EQ(e[5].kind, ScriptEvent::Kind::Window);
    EXPECT_EQ(e[5].from, platform::Vec2(800, 600));
    EXPECT_EQ(e[6].kind, ScriptEvent::Kind::Click);
    EXPECT_EQ(desktop::firstWindowEvent(e), &e[5]) << "a headless run refuses these";
}

TEST(DesktopHostScript, KeysAreNamedAsThePlayerPressesThem) {
    ScriptParse parsed =
        parseScript("1 key enter\n2 key space\n3 key left\n4 key 3\n5 key p\n6 key tab\n", "k");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const int expected[] = {platform::kKeyEnter,      platform::kKeySpace, platform::kKeyLeft,
                            platform::kKeyDigit0 + 3, platform::kKeyPause, platform::kKeyTab};
    ASSERT_EQ(parsed.events.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(parsed.events[i].keyCode, expected[i]) << i;
}

struct BadScript {
    const char* name;
    std::string text;
    std::string message;  // the whole error must start with "bad.txt:<line>: " and contain this
    int line;
};

// GoogleTest finds this by argument lookup and prints the case's short name where it would
// otherwise dump the struct's bytes.
void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }

class DesktopHostBadScript : public testing::TestWithParam<BadScript> {};

// Runs once for each BadScript below. Some cases have a good line before the bad one, so an empty
// event list shows that the earlier events were discarded too.
TEST_P(DesktopHostBadScript, IsRejectedNamingTheLine) {
    ScriptParse parsed = parseScript(GetParam().text, "bad.txt");
    EXPECT_FALSE(parsed.ok);
    EXPECT_TRUE(parsed.events.empty()) << "a bad script plays nothing, not its first half";
    const std::string prefix = "bad.txt:" + std::to_string(GetParam().line) + ": ";
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix such as "bad.txt:2: ".
    EXPECT_EQ(parsed.error.rfind(prefix, 0), 0u) << parsed.error;
    EXPECT_NE(parsed.error.find(GetParam().message), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopHostBadScript,
    testing::Values(
        BadScript{"UnknownVerb", "1.0 tap 1 2\n2.0 jump 3 4\n", "unknown verb 'jump'", 2},
        BadScript{"TapWithOneValue", "1.0 tap 320\n", "tap takes x and y", 1},
        BadScript{"TapWithThreeValues", "1.0 tap 320 480 7\n", "tap takes x and y", 1},
        BadScript{"DragWithoutDuration", "# header\n1.0 drag 1 2 3 4\n", "drag takes x1 y1 x2 y2 and seconds",
                  2},
        BadScript{"NegativeDragDuration", "1.0 drag 1 2 3 4 -1\n", "cannot last -1 seconds", 1},
        BadScript{"WordForATime", "soon tap 1 2\n", "'soon' is not a time", 1},
        BadScript{"NegativeTime", "-1 tap 1 2\n", "before the start", 1},
        BadScript{"WordForACoordinate", "1.0 tap 1 two\n", "'two' is not a number", 1},
        BadScript{"TimeWithoutVerb", "1.0\n", "needs a time and a verb", 1},
        BadScript{"KeyWithoutName", "1.0 key\n", "key takes one key name", 1},
        BadScript{"UnknownKey", "1.0 key home\n", "unknown key 'home'", 1},
        BadScript{"WindowWithOneSide", "1.0 window 800\n", "window takes a width and a height", 1},
        BadScript{"EmptyWindow", "1.0 window 0 600\n", "a window cannot be 0 x 600", 1},
        BadScript{"ClickWithoutY", "1.0 click 5\n", "click takes x and y", 1},
        BadScript{"ScreenshotWithoutFile", "1.0 screenshot\n", "screenshot takes one file name", 1},
        BadScript{"ScreenshotFileWithSpace", "1.0 screenshot my shot.png\n", "screenshot takes one file name",
                  1}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.name); });

TEST(DesktopHostScript, AFileThatCannotBeReadIsReportedLikeABadLine) {
    // A directory opens as a stream on Linux and reads as nothing: it must not pass for an
    // empty script.
    const std::string unreadable[] = {"/nonexistent/play.txt", testing::TempDir()};
    for (const std::string& path : unreadable) {
        ScriptParse parsed = desktop::loadScript(path);
        EXPECT_FALSE(parsed.ok) << path;
        // There is no line to blame here, so the message follows the path directly, without a
        // number.
        EXPECT_NE(parsed.error.find(path + ": cannot read the script"), std::string::npos) << parsed.error;
    }
}

// Records what a fixed-priority listener sees, as the game's listeners would.
class DesktopHostScriptPlayer : public testing_support::PlatformTest {
protected:
    // The handlers read the fixture's clock when they are called, so each record carries the time
    // of the step that play is on.
    void SetUp() override {
        PlatformTest::SetUp();
        auto& dispatcher = platform::Director::getInstance().getEventDispatcher();
        auto* touches = platform::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"began", t->getId(), t->getLocation(), now});
            return true;
        };
        touches->onTouchMoved = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"moved", t->getId(), t->getLocation(), now});
        };
        touches->onTouchEnded = [this](platform::Touch* t, platform::Event*) {
            seen.push_back({"ended", t->getId(), t->getLocation(), now});
        };
        dispatcher.addEventListenerWithFixedPriority(touches, 1);
        auto* keys = platform::EventListenerKeyboard::create();
        // Only releases are recorded, so one key verb leaves one entry, and the code is folded
        // into its text.
        keys->onKeyReleased = [this](int code, platform::Event*) {
            seen.push_back({"key " + std::to_string(code), 0, {}, now});
        };
        dispatcher.addEventListenerWithFixedPriority(keys, 1);
    }

    // Plays the script at 60 steps per second for `seconds`, as the host does.
    void play(const std::string& script, double seconds) {
        ScriptParse parsed = parseScript(script, "test");
        // A failed ASSERT returns from play alone, not from the test that called it; the test then
        // goes on to its own checks with nothing recorded.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        desktop::ScriptPlayer player(parsed.events);
        auto& dispatcher = platform::Director::getInstance().getEventDispatcher();
        // The end is included: 1.5 seconds runs steps 0 to 90, so input due exactly at the end is
        // still sent.
        for (int step = 0; step <= static_cast<int>(seconds * 60); ++step) {
            // Computed from the step number and not summed up, so no rounding error builds up.
            // Step 30 gives exactly 0.5, which the exact time comparisons rely on.
            now = step / 60.0;
            player.dispatchInputDue(now, dispatcher);
            // Screenshots are asked for with the time at which the step ends. One due at 0.5 is
            // therefore taken in step 29, whose end is 30 / 60.
            for (const std::string& path : player.takeScreenshotsDue((step + 1) / 60.0)) {
                shots.push_back({path, (step + 1) / 60.0});
            }
        }
        finished = player.finished();
    }

    struct Seen {
        std::string what;
        int id;
        platform::Vec2 at;
        double time;
    };
    std::vector<Seen> seen;
    std::vector<std::pair<std::string, double>> shots;
    // Must be set before each dispatch, since the listeners copy it into their records.
    double now = 0;
    bool finished = false;
};

TEST_F(DesktopHostScriptPlayer, TapsAndKeysArriveAtTheirTime) {
    play("0.5 tap 100 200\n1.0 key back\n", 1.5);
    // The tap gives two records, began and ended, and the key's release gives the third.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].at, platform::Vec2(100, 200));
    EXPECT_DOUBLE_EQ(seen[0].time, 0.5);
    EXPECT_EQ(seen[1].what, "ended");
    EXPECT_EQ(seen[1].id, seen[0].id);
    EXPECT_EQ(seen[2].what, "key 8");
    EXPECT_DOUBLE_EQ(seen[2].time, 1.0);
    EXPECT_TRUE(finished);
}

TEST_F(DesktopHostScriptPlayer, ADragMovesSteadilyAndEndsAtItsTarget) {
    // The drag covers 300 points in 30 steps, about 10 points a step, and lasts from 1.0 to 1.5
    // seconds, so the tap at 1.2 falls inside it.
    play("1.0 drag 100 100 100 400 0.5\n1.2 tap 300 300\n", 2.0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().what, "began");
    EXPECT_EQ(seen.front().at, platform::Vec2(100, 100));
    EXPECT_DOUBLE_EQ(seen.front().time, 1.0);
    // The tap's records are mixed in with the drag's, so the loop below tells them apart by touch
    // id.
    const int dragId = seen.front().id;
    // Starts at the drag's first y, so even the first move may not go backwards.
    float lastY = 100;
    int moves = 0;
    bool tapSeen = false;
    const Seen* end = nullptr;
    for (const Seen& s : seen) {
        if (s.id != dragId) {
            tapSeen = tapSeen || s.what == "began";
            continue;
        }
        if (s.what == "moved") {
            EXPECT_GE(s.at.y, lastY) << "at " << s.time;
            EXPECT_EQ(s.at.x, 100);
            lastY = s.at.y;
            ++moves;
        }
        // Points into seen, which stays valid because nothing is added once play has returned.
        if (s.what == "ended") end = &s;
    }
    EXPECT_TRUE(tapSeen) << "a tap during a drag is a second finger";
    // Half a second is 30 steps; asking for 25 leaves room for how the first and last steps are
    // reported.
    EXPECT_GE(moves, 25) << "the drag moves on every step of its half second";
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->at, platform::Vec2(100, 400));
    EXPECT_NEAR(end->time, 1.5, 1e-9);
    EXPECT_TRUE(finished);
}

TEST_F(DesktopHostScriptPlayer, ScreenshotsAreTakenAfterTheStepThatReachesTheirTime) {
    play("0.5 screenshot a.png\n0.0 screenshot first.png\n", 1.0);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].first, "first.png");
    EXPECT_NEAR(shots[0].second, 1 / 60.0, 1e-9);
    EXPECT_EQ(shots[1].first, "a.png");
    EXPECT_NEAR(shots[1].second, 0.5, 1e-9);
}

}  // namespace
