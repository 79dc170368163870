// Armature files whose numbers do not fit their fields: malformed, one error, nothing
// loaded (they were converted to int unchecked, undefined behaviour at start-up).
#include <string>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Armature.h"
#include "platform/scene/ArmatureData.h"
#include "support/PlatformTest.h"
#include "support/TestFiles.h"

namespace {

using platform::ArmatureDataManager;
using platform::LogCapture;
using platform::LogLevel;

// One armature "x" with one movement: `bone` and `movement` are spliced into their objects,
// `keys` is bone b's list of keyframes.
std::string armatureFile(const std::string& bone, const std::string& movement,
                         const std::string& keys = R"({"frame": 0})") {
    // Both `bone` and `movement` land right after a "name" member, so a non-empty one must begin
    // with a comma: `, "z": 1e10` gives {"name": "b", "z": 1e10}. `keys` goes between list
    // brackets and takes none.
    return R"({"format": "starfall-armature", "armatures": [{"name": "x", "size": [10, 10],
      "bones": [{"name": "b")" +
           bone + R"(}], "movements": [{"name": "Animation1")" + movement + R"(, "tracks": {"b": [)" + keys +
           "]}}]}]}";
}

class ArmatureHardeningTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The bare file names given to addArmatureFileInfo are looked up under the data root, so
        // it has to be the directory the tests write into.
        platform::FileUtils::getInstance().setDataRoot(tempDir());
    }
    void TearDown() override {
        // The manager is a singleton: an armature "x" left in it would still be found by the next
        // test.
        ArmatureDataManager::getInstance().removeAll();
        PlatformTest::TearDown();
    }
};

// Each text is valid JSON, so only the size of one number can reject it. 3e9 is above the largest
// 32-bit int, 2147483647, 1e39 is above the largest float, about 3.4e38, and 1000001 is one more
// than the frame count accepted in the next test.
TEST_F(ArmatureHardeningTest, NumbersOutsideTheirFieldsRangeMakeTheFileMalformed) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"keyframe frame 3e9", armatureFile("", "", R"({"frame": 0}, {"frame": 3e9})")},
        {"keyframe frame -3e9", armatureFile("", "", R"({"frame": -3e9})")},
        {"bone z 1e10", armatureFile(R"(, "z": 1e10)", "")},
        {"frame count 1e39", armatureFile("", R"(, "frameCount": 1e39)")},
        {"frame count past a million", armatureFile("", R"(, "frameCount": 1000001)")},
        {"frame rate 1e39", armatureFile("", R"(, "frameRate": 1e39)")},
        {"frame rate 1e5", armatureFile("", R"(, "frameRate": 1e5)")},
        {"x 1e39", armatureFile("", "", R"({"frame": 0, "x": 1e39})")},
        {"rotation -1e300", armatureFile("", "", R"({"rotation": -1e300})")},
        {"size 1e40", std::string(R"({"armatures": [{"name": "x", "size": [1e40, 1], "movements": []}]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop variable is a reference into the array, so `&c - cases` is the case's index,
        // giving range_0, range_1 and so on.
        const std::string file = "range_" + std::to_string(&c - cases) + ".ExportJson";
        testing_support::writeTextFile(tempDir(), file, c.text);
        // A new capture per round keeps the count of 1 to this case's own error.
        LogCapture capture;
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo("", "", file));
        EXPECT_EQ(capture.count("out of range", LogLevel::Error), 1);
        EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("x"), nullptr);
    }
}

TEST_F(ArmatureHardeningTest, NumbersAtTheEdgeOfTheirRangeStillLoad) {
    testing_support::writeTextFile(
        tempDir(), "edge.ExportJson",
        armatureFile(R"(, "z": -2147483648)", R"(, "frameCount": 1000000, "frameRate": 10000)",
                     R"({"frame": -1000000}, {"frame": 1000000, "x": -3.4e38})"));
    LogCapture capture;
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("", "", "edge.ExportJson"));
    EXPECT_EQ(capture.count("", LogLevel::Error), 0);
    const platform::ArmatureData* data = ArmatureDataManager::getInstance().getArmatureData("x");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->movements.size(), 1u);
    EXPECT_EQ(data->movements[0].frameCount, 1000000);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(data->bones.at(0).z, -2147483647 - 1);
    EXPECT_EQ(data->movements[0].tracks.at("b").front().frame, -1000000);
    EXPECT_EQ(data->movements[0].tracks.at("b").back().frame, 1000000);
}

}  // namespace
