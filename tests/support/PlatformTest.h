#pragma once
// The fixture every test of the game and the platform starts from: a fresh director with
// a 640 × 1136 frame (design 640 wide, fixed width), the fake clock, recording audio, an
// empty notification centre, a fresh assertion count, an in-memory key-value store and
// the built data pack as data root.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/RecordingAudio.h"
#include "support/TempDir.h"

namespace testing_support {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps the director `frames` times by `dt`.
    void stepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps until `seconds` of frame time have passed (at `dt` per frame).
    void stepSeconds(float seconds, float dt = 1.0f / 60.0f);
    platform::RecordingAudio& audio() { return *m_audio; }
    // A fresh empty directory for this test, removed afterwards.
    const std::string& tempDir();

    static constexpr double kStartTime = 1'700'000'000.0;

private:
    platform::RecordingAudio* m_audio = nullptr;
    std::unique_ptr<TempDir> m_tempDir;  // made when first asked for
};

// Paths of the build: the generated data pack and the tests' own files.
std::string dataDir();
std::string testFile(const std::string& relative);

}  // namespace testing_support
