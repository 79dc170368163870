// The SDL audio backend given volumes, gains and pans that are not numbers: silence (or
// the centre), never an undefined conversion.
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/data/FileUtils.h"
#include "support/PlatformTest.h"

namespace {

// A twentieth of a second of 16-bit mono silence.
std::string silentWave() {
    const unsigned rate = 22050, bytes = rate / 20 * 2;
    auto u32 = [](unsigned v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](unsigned short v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
}

class AudioHardeningTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::ofstream(tempDir() + "/quiet.wav", std::ios::binary) << silentWave();
        platform::FileUtils::getInstance().setDataRoot(tempDir());
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        PlatformTest::TearDown();
    }
};

TEST_F(AudioHardeningTest, VolumesThatAreNotNumbersAreSilence) {
    std::unique_ptr<platform::AudioEngine> audio = platform::SdlAudio::create();
    ASSERT_NE(dynamic_cast<platform::SdlAudio*>(audio.get()), nullptr) << "the dummy driver should open";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    audio->setBackgroundMusicVolume(nan);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio->setBackgroundMusicVolume(inf);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio->setBackgroundMusicVolume(-inf);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    // A NaN gain or pan still plays (silently, centred); a NaN effects volume mutes what plays.
    // Effects take the lowest free channel.
    EXPECT_NE(audio->playEffect("quiet.wav", true, 1, nan, nan), 0u);
    EXPECT_NE(audio->playEffect("quiet.wav", true, 1, 0, 1), 0u);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
    audio->setEffectsVolume(nan);
    EXPECT_EQ(Mix_Volume(1, -1), 0);
    audio->setEffectsVolume(1);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
    audio->stopAllEffects();
}

}  // namespace
