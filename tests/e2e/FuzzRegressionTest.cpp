// Every input that once made a fuzz target crash, hang or trip a sanitizer is kept under
// fuzz/regressions/<target>/ and replayed here in the ordinary builds (gcc, asan), so the
// fault stays fixed whether or not clang is at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputRunsCleanThroughItsTarget) {
    int replayed = 0;
    for (const fuzz::Target& target : fuzz::targets()) {
        const fs::path folder = fs::path(STARFALL_FUZZ_DIR) / "regressions" / target.name;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
            ++replayed;
        }
    }
    // The kept crashes of the faults fixed so far (armature numbers, huge picture headers,
    // overflowing monster scores, endless scripts) are there to replay.
    EXPECT_GT(replayed, 0) << "no regression inputs under " << STARFALL_FUZZ_DIR;
}

}  // namespace
