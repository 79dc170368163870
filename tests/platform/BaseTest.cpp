#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/base/Geometry.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "support/PlatformTest.h"

using namespace platform;

namespace {

// Reports its own destruction by bumping the caller's counter, so that counter must outlive the
// object.
class Tracked final : public Ref {
public:
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Autoreleases another object from its destructor: that one must wait for the next drain.
class AutoreleasesOnDestruction final : public Ref {
public:
    // Keeps a raw pointer without retaining it. The other object's creation reference stays alive
    // until the destructor hands it to the pool.
    AutoreleasesOnDestruction(Ref* other) : m_other(other) {}
    ~AutoreleasesOnDestruction() override { m_other->autorelease(); }

private:
    Ref* m_other;
};

}  // namespace

TEST(BaseRef, PoolDrainReleasesEachAutoreleaseOnce) {
    // Starts from an empty pool, so the drain below deals with this test's object alone.
    AutoreleasePool::instance().clear();
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    object->retain();  // count 2
    object->autorelease();
    // The same object sits in the pool twice. One drain must give back both references, 2 to 0,
    // and destroy it exactly once.
    object->autorelease();
    EXPECT_TRUE(AutoreleasePool::instance().contains(object));
    AutoreleasePool::instance().clear();
    EXPECT_EQ(destroyed, 1);
}

TEST(BaseRef, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    AutoreleasePool::instance().clear();
    int destroyed = 0;
    auto* later = new Tracked(&destroyed);
    (new AutoreleasesOnDestruction(later))->autorelease();
    AutoreleasePool::instance().clear();
    // The first drain destroyed the holder, whose destructor put this object into the pool in the
    // middle of the drain. It must survive until the second clear.
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(AutoreleasePool::instance().contains(later));
    AutoreleasePool::instance().clear();
    EXPECT_EQ(destroyed, 1);
}

TEST(BaseRef, RefPtrHoldsOneReferencePerOwner) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    {
        RefPtr<Tracked> first(object);
        RefPtr<Tracked> second = first;
        // One reference from creation plus one for each of the two pointers makes 3. The move
        // below hands over the second pointer's reference, so the count stays at 3.
        EXPECT_EQ(object->getReferenceCount(), 3u);
        RefPtr<Tracked> third = std::move(second);
        EXPECT_EQ(object->getReferenceCount(), 3u);
        // Leaves two references, held by first and third. Both go at the closing brace, while the
        // moved-from pointer has nothing left to release.
        object->release();  // the creator's reference
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(BaseValue, ConversionsFollowTheCLibrary) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Numbers are read from the leading part of a text, so "12abc" gives 12 and "x" gives 0. Truth
    // does not follow the number: "yes" and "true" are true although they read as 0. A double too
    // large for int saturates at 2147483647, and null and containers convert to zero, false and an
    // empty text.
    const Case cases[] = {
        {Value("12abc"), 12, 12, true, "12abc"},
        {Value("  7"), 7, 7, true, "  7"},
        {Value("x"), 0, 0, false, "x"},
        {Value("yes"), 0, 0, true, "yes"},
        {Value("true"), 0, 0, true, "true"},
        {Value("0"), 0, 0, false, "0"},
        {Value("2.5"), 2, 2.5, true, "2.5"},
        {Value(3), 3, 3, true, "3"},
        {Value(1.5), 1, 1.5, true, "1.5"},
        {Value(1e300), 2147483647, 1e300, true, "1e+300"},
        {Value(true), 1, 1, true, "true"},
        {Value(), 0, 0, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(BaseValue, ContainersCopyDeeplyAndLookupsOfMissingKeysAreNull) {
    ValueMap inner{{"n", Value(1)}};
    Value original(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value("a")})}});
    Value copy = original;
    // Writes two levels down in the copy. The original keeping its 1 shows that nested maps are
    // duplicated rather than shared.
    copy.asValueMap()["inner"].asValueMap()["n"] = Value(2);
    EXPECT_EQ(original["inner"]["n"].asInt(), 1);
    EXPECT_EQ(copy["inner"]["n"].asInt(), 2);
    EXPECT_TRUE(original["missing"].isNull());
    // A text key looked up in an array gives null, just like a key missing from a map.
    EXPECT_TRUE(original["list"]["n"].isNull());
    EXPECT_TRUE(Value(5).asValueMap().empty());
    Value moved = std::move(copy);
    EXPECT_EQ(moved["list"].asValueVector().size(), 1u);
}

TEST(BaseValue, ContainerAccessNeverDestroysAValueOfAnotherType) {
    LogCapture quiet;
    Value number(42);
    // The write must land somewhere other than in the number itself, which stays an Int of 42. A
    // null value, in contrast, turns into the container it is asked for, as the array below shows.
    number.asValueMap()["k"] = Value(1);
    EXPECT_EQ(number.getType(), Value::Type::Int);
    EXPECT_EQ(number.asInt(), 42);
    Value empty;
    empty.asValueVector().push_back(Value(1));
    EXPECT_EQ(empty.getType(), Value::Type::Array);
}

TEST(BaseLog, CaptureCountsLinesByLevelAndNests) {
    LogCapture outer;
    logError("bad file %s", "a.plist");
    {
        LogCapture inner;
        logWarning("odd %d", 3);
        // While the inner capture lives it takes the lines, and the outer one never sees them.
        // After the block the outer capture receives lines again.
        EXPECT_EQ(inner.count("odd 3"), 1);
    }
    log("info line");
    EXPECT_EQ(outer.count("bad file a.plist", LogLevel::Error), 1);
    // With a level given, only lines of that level count: the info line is found without a filter
    // but not as a warning.
    EXPECT_EQ(outer.count("info line", LogLevel::Warning), 0);
    EXPECT_EQ(outer.count("info line"), 1);
    EXPECT_FALSE(outer.contains("odd 3"));
}

TEST(BaseLog, TheHostsSwitchesChooseWhatReachesStderr) {
    struct Case {
        const char* quiet;  // <prefix>_LOG_QUIET, null: unset
        const char* debug;
        bool infoPrinted;
        bool debugPrinted;
    } cases[] = {
        {nullptr, nullptr, true, false}, {"1", nullptr, false, false}, {"0", "1", true, true},
        {"", "yes", true, true},         {"1", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quiet ? c.quiet : "-") + "/" + (c.debug ? c.debug : "-"));
        for (auto [name, value] :
             {std::pair{"SOMEAPP_LOG_QUIET", c.quiet}, std::pair{"SOMEAPP_LOG_DEBUG", c.debug}}) {
            // Null has to unset the variable, because a value from the previous case would
            // otherwise still be in the environment.
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
        // The changed environment takes effect through this call, so it must come after both
        // variables are set and before the lines are logged.
        readLogSwitches("SOMEAPP");
        testing::internal::CaptureStderr();
        log("an info line");
        logDebug("a debug line");
        logWarning("a warning line");
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("an info line") != std::string::npos, c.infoPrinted);
        EXPECT_EQ(printed.find("a debug line") != std::string::npos, c.debugPrinted);
        EXPECT_NE(printed.find("a warning line"), std::string::npos) << "warnings always show";
    }
    // The environment belongs to the whole process, so the test's variables must not stay behind
    // for later tests.
    unsetenv("SOMEAPP_LOG_QUIET");
    unsetenv("SOMEAPP_LOG_DEBUG");
    readLogSwitches("STARFALL");  // what the other tests run with
}

TEST(BaseAssertHook, ReportsTheMessageWithFileFunctionAndLine) {
    LogCapture capture;
    AssertHook::reset();
    // A failed assertion is logged and counted but does not stop execution; the checks below
    // depend on running on past it.
    PLATFORM_ASSERT(1 + 1 == 3, "EThing::create initialize return false");
    PLATFORM_ASSERT(true, "never reported");
    EXPECT_EQ(AssertHook::count(), 1);
    EXPECT_TRUE(AssertHook::reported("initialize return false"));
    EXPECT_FALSE(AssertHook::reported("never reported"));
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string& line = capture.lines()[0].text;
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("EThing::create initialize return false"), std::string::npos);
    EXPECT_NE(line.find("BaseTest.cpp"), std::string::npos);
    // Google Test puts the body of a TEST into a method named TestBody, so that is the function
    // name the report carries.
    EXPECT_NE(line.find("TestBody"), std::string::npos);
    EXPECT_NE(line.find("line "), std::string::npos);
}

TEST(BaseGeometry, InverseUndoesATransformAndACollapsedOneHitsNothing) {
    AffineTransform t{0.5f, -1.2f, 2.0f, 0.3f, 40, -7};
    const Vec2 p(13, -4);
    const Vec2 back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    AffineTransform collapsed{0, 0, 0, 0, 10, 10};
    EXPECT_FALSE(Rect(-1e6f, -1e6f, 2e6f, 2e6f).containsPoint(collapsed.inverted().apply({10, 10})));
    // Here x' = y and y' = -x, so x 0..10 and y 0..20 become x 0..20 and y -10..0.
    const Rect box = AffineTransform{0, -1, 1, 0, 0, 0}.applyToRect(Rect(0, 0, 10, 20));  // turned 90°
    EXPECT_TRUE(box.equals(Rect(0, -10, 20, 10)));
}

// Whole seconds are 64-bit: past 2038 they keep counting, and a clock faked beyond what they
// hold reads as their end instead of an overflowing conversion.
TEST(BaseClock, WholeSecondsHoldSixtyFourBitsAndSaturateBeyond) {
    const struct {
        double now;
        long long seconds;
    } cases[] = {
        {2147483648.5, 2147483648LL},
        {static_cast<double>(Clock::kLatestSecond), Clock::kLatestSecond},
        {9.3e18, LLONG_MAX},
        {-9.3e18, LLONG_MIN},
    };
    for (const auto& c : cases) {
        Clock::setFake(c.now);
        EXPECT_EQ(Clock::seconds(), c.seconds) << c.now;
    }
    Clock::useSystem();
}

TEST(BaseClock, FakeTimeMovesOnlyWhenAdvanced) {
    Clock::setFake(100.75);
    EXPECT_DOUBLE_EQ(Clock::now(), 100.75);
    // Whole seconds are cut off, not rounded: 100.75 gives 100, and 100.75 + 0.5 = 101.25 gives
    // 101.
    EXPECT_EQ(Clock::seconds(), 100);
    Clock::advance(0.5);
    EXPECT_EQ(Clock::seconds(), 101);
    // Fake time is shared by the process, so the system clock has to be restored. Its value is
    // then in Unix seconds, which passed 1.6e9 in 2020.
    Clock::useSystem();
    EXPECT_FALSE(Clock::isFake());
    EXPECT_GT(Clock::now(), 1.6e9);
}
