/*
 * Checks the audio layer at three levels: the global holder that swaps backends, the recording
 * backend that other tests can inspect, and the SDL backend playing real files. Backends share one
 * interface, so calls look the same whichever is installed, and an effect id of 0 means nothing
 * was played. The SDL tests write small sound files to a temporary directory and choose the device
 * through an environment variable, which has to be set before the backend is created.
 */
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "support/PlatformTest.h"

namespace {

using platform::Audio;
using platform::AudioEngine;
using platform::LogCapture;
using platform::LogLevel;
using platform::RecordingAudio;

// Audio::set takes ownership of the new backend and hands back the previous one. The raw pointer
// is therefore taken before the move, and stays valid first through the holder and then through
// `back`.
TEST(Audio, SetInstallsABackendAndNullRestoresTheSilentOne) {
    auto recording = std::make_unique<RecordingAudio>();
    RecordingAudio* installed = recording.get();
    std::unique_ptr<AudioEngine> before = Audio::set(std::move(recording));
    EXPECT_EQ(&Audio::get(), installed);
    Audio::get().playEffect("butMusic.mp3", false, 1, 0, 1);
    EXPECT_EQ(installed->count("playEffect"), 1);

    // Null does not leave the holder empty: a SilentAudio takes its place, so get() still returns
    // a usable engine, whose effects have id 0.
    std::unique_ptr<AudioEngine> back = Audio::set(nullptr);
    EXPECT_EQ(back.get(), installed);
    ASSERT_NE(dynamic_cast<platform::SilentAudio*>(&Audio::get()), nullptr);
    EXPECT_EQ(Audio::get().playEffect("butMusic.mp3", false, 1, 0, 1), 0u);
    // Puts back the backend found at the start, since the holder is global and outlives this test.
    Audio::set(std::move(before));
}

// The music channel's state after each call, as the game's sound switches rely on it.
TEST(RecordingAudio, MusicStateFollowsTheChannel) {
    // The last three members are the state expected after the call; `file` matters to "play" rows
    // only. Playing over paused music replaces the file and clears the pause, while stop forgets
    // the file, so the resume after it has nothing to bring back.
    struct Step {
        const char* call;
        const char* file;
        bool playing;
        bool paused;
        const char* current;
    } steps[] = {
        {"pause", "", false, false, ""},  // nothing to pause
        {"play", "bg_music.mp3", true, false, "bg_music.mp3"},
        {"pause", "", false, true, "bg_music.mp3"},
        {"pause", "", false, true, "bg_music.mp3"},
        {"resume", "", true, false, "bg_music.mp3"},
        {"pause", "", false, true, "bg_music.mp3"},
        {"play", "closeBgMusic.ogg", true, false, "closeBgMusic.ogg"},
        {"stop", "", false, false, ""},
        {"resume", "", false, false, ""},
    };
    // One object serves all rows, so each row starts from the state the previous one left and
    // their order matters.
    RecordingAudio audio;
    for (const Step& step : steps) {
        std::string call = step.call;
        if (call == "play") audio.playBackgroundMusic(step.file, true);
        if (call == "pause") audio.pauseBackgroundMusic();
        if (call == "resume") audio.resumeBackgroundMusic();
        if (call == "stop") audio.stopBackgroundMusic();
        SCOPED_TRACE(call + " " + step.file);
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), step.playing);
        EXPECT_EQ(audio.musicPaused(), step.paused);
        EXPECT_EQ(audio.currentMusic(), step.current);
    }
    // Calls are counted even when they change nothing: the pause with no music and the repeated
    // pause are among the 4.
    EXPECT_EQ(audio.count("pauseBackgroundMusic"), 4);
    EXPECT_EQ(audio.countFile("playBackgroundMusic", "bg_music.mp3"), 1);
}

// Pitch, pan and gain get different values in the second effect, so arguments stored in the wrong
// field would show. The id returned to the caller must equal the recorded one, which lets a
// stopEffect be matched to its playEffect.
TEST(RecordingAudio, RecordsEveryCallWithItsArguments) {
    RecordingAudio audio;
    audio.playBackgroundMusic("bg_music.mp3", false);
    unsigned first = audio.playEffect("butMusic.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned second = audio.playEffect("water.mp3", true, 0.5f, -0.25f, 0.75f);
    audio.stopEffect(second);
    audio.setEffectsVolume(0.3f);
    audio.stopAllEffects();
    audio.preloadEffect("buy.mp3");

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    const auto& calls = audio.calls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].what, "playBackgroundMusic");
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[2].what, "playEffect");
    EXPECT_EQ(calls[2].file, "water.mp3");
    EXPECT_TRUE(calls[2].loop);
    EXPECT_FLOAT_EQ(calls[2].pitch, 0.5f);
    EXPECT_FLOAT_EQ(calls[2].pan, -0.25f);
    EXPECT_FLOAT_EQ(calls[2].gain, 0.75f);
    EXPECT_EQ(calls[2].id, second);
    EXPECT_EQ(calls[3].what, "stopEffect");
    EXPECT_EQ(calls[3].id, second);
    EXPECT_EQ(calls[4].what, "setEffectsVolume");
    // A volume call has no field of its own; its value is recorded as `gain`.
    EXPECT_FLOAT_EQ(calls[4].gain, 0.3f);
    EXPECT_EQ(calls[5].what, "stopAllEffects");
    EXPECT_EQ(calls[6].what, "preloadEffect");
    EXPECT_EQ(calls[6].file, "buy.mp3");
    audio.clear();
    EXPECT_TRUE(audio.calls().empty());
}

// A tenth of a second of a quiet 16-bit mono tone.
std::string waveFile() {
    // 2205 samples of two bytes make 4410 bytes of data. The sign flips every 25 samples, so one
    // period is 50 samples and the tone a square wave of 22050 / 50 = 441 Hz.
    const int rate = 22050, samples = rate / 10;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        short sample = static_cast<short>((i % 50 < 25) ? 800 : -800);
        data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    auto u32 = [](unsigned v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](unsigned short v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts the header bytes after the size field: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's own header. The byte rate is rate * 2, one channel of two-byte
    // samples.
    return "RIFF" + u32(36 + static_cast<unsigned>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
           u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
           u32(static_cast<unsigned>(data.size())) + data;
}

// Selects SDL's audio driver for one scope and restores the previous setting on exit. SDL reads
// the variable when audio is opened, so declare this before creating the engine; it is then also
// destroyed after the engine.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Kept apart from the text so that a variable set to an empty value is not confused with
        // one that was unset.
        m_had = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (old) m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (m_had) {
            setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool m_had = false;
    std::string m_old;
};

class SdlAudioTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(tempDir() + "/tone.wav", std::ios::binary) << waveFile();
        platform::FileUtils::getInstance().setDataRoot(tempDir());
    }
};

TEST_F(SdlAudioTest, PlaysMusicAndEffectsOnTheDummyDevice) {
    ScopedAudioDriver driver("dummy");
    std::unique_ptr<AudioEngine> audio = platform::SdlAudio::create();
    // create() can also return the silent backend, so the type is checked first; otherwise a
    // device that failed to open would look like a playback fault.
    ASSERT_NE(dynamic_cast<platform::SdlAudio*>(audio.get()), nullptr) << "the dummy driver should open";

    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // Paused music counts as not playing, the same rule the recording backend follows.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // Looped, so it is still sounding when stopEffect is called; a single pass lasts only a tenth
    // of a second.
    unsigned first = audio->playEffect("tone.wav", true, 1.0f, -1.0f, 0.5f);
    unsigned second = audio->playEffect("tone.wav", false, 2.0f, 0.7f, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    audio->stopEffect(first);
    audio->stopAllEffects();
}

// Three rounds of the same calls must leave one error per name, so a sound requested again and
// again cannot flood the log. The second name is tried as an effect and as music and still gets a
// single error. No name is contained in another, which keeps the four counts separate.
TEST_F(SdlAudioTest, MissingFilesAreLoggedOncePerNameAndSkipped) {
    ScopedAudioDriver driver("dummy");
    std::unique_ptr<AudioEngine> audio = platform::SdlAudio::create();
    ASSERT_NE(dynamic_cast<platform::SdlAudio*>(audio.get()), nullptr);
    std::ofstream(tempDir() + "/broken.ogg", std::ios::binary) << "not a sound";
    std::ofstream(tempDir() + "/broken-music.ogg", std::ios::binary) << "not music either";

    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->playEffect("missing.mp3", false, 1, 0, 1), 0u);
        EXPECT_EQ(audio->playEffect("broken.ogg", false, 1, 0, 1), 0u);
        audio->playBackgroundMusic("missing-music.mp3", true);
        audio->playBackgroundMusic("broken.ogg", true);
        audio->playBackgroundMusic("broken-music.ogg", true);
    }
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(log.count("missing.mp3", LogLevel::Error), 1);
    EXPECT_EQ(log.count("broken.ogg", LogLevel::Error), 1);  // as an effect and as music
    EXPECT_EQ(log.count("missing-music.mp3", LogLevel::Error), 1);
    EXPECT_EQ(log.count("broken-music.ogg", LogLevel::Error), 1);
}

// A failed device gives a working SilentAudio and not null, so callers need no check of their own.
// The capture starts before create() because that is where the warning is logged. tone.wav does
// exist here, so the id 0 comes from the backend and not from a missing file.
TEST_F(SdlAudioTest, WithoutADeviceItLogsOnceAndStaysSilent) {
    ScopedAudioDriver driver("no-such-driver");
    LogCapture log;
    std::unique_ptr<AudioEngine> audio = platform::SdlAudio::create();
    ASSERT_NE(dynamic_cast<platform::SilentAudio*>(audio.get()), nullptr);
    EXPECT_EQ(log.count("audio", LogLevel::Warning), 1);
    EXPECT_EQ(audio->playEffect("tone.wav", false, 1, 0, 1), 0u);
}

}  // namespace
