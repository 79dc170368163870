// The sounds of the built pack as the game hears them: decoded by SDL_mixer, the library
// that plays them. An effect must sound the moment it is played and start without a click;
// a music loop must be long enough not to grate, vary along its length and join its end to
// its start without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/PlatformTest.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
const char* const kMusicLoops[] = {"bg_music.mp3", "closeBgMusic.ogg"};

class SoundPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        s_open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        s_open = s_open && Mix_OpenAudio(kRate, AUDIO_F32SYS, 1, 1024) == 0;
    }
    static void TearDownTestSuite() {
        if (s_open) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override {
        ASSERT_TRUE(s_open) << "no audio output to decode for: " << Mix_GetError();
        ASSERT_TRUE(fs::is_directory(musicDir())) << "build the data_pack target first";
    }

    static std::string musicDir() { return testing_support::dataDir() + "/music"; }

    // Every sound file of the pack, by file name.
    static std::vector<std::string> soundFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(musicDir())) {
            std::string extension = entry.path().extension().string();
            if (extension == ".mp3" || extension == ".ogg") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool isMusicLoop(const std::string& name) {
        return std::find_if(std::begin(kMusicLoops), std::end(kMusicLoops),
                            [&](const char* loop) { return name == loop; }) != std::end(kMusicLoops);
    }

    // The decoded samples (mono, −1 … 1, kRate per second); empty when it cannot be decoded.
    static std::vector<float> decode(const std::string& name) {
        Mix_Chunk* chunk = Mix_LoadWAV((musicDir() + "/" + name).c_str());
        if (!chunk) return {};
        const float* samples = reinterpret_cast<const float*>(chunk->abuf);
        std::vector<float> out(samples, samples + chunk->alen / sizeof(float));
        Mix_FreeChunk(chunk);
        return out;
    }

    static float rms(const std::vector<float>& s, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
        return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, to - from)));
    }

    // The pitch heard in `length` samples from `from`, by autocorrelation: the shortest lag
    // (1/4000 to 1/100 s) whose normalised correlation is a peak within 5 % of the best one.
    static float pitchOf(const std::vector<float>& s, size_t from, size_t length) {
        const size_t shortest = kRate / 4000, longest = kRate / 100;
        if (s.size() < from + length + longest) return 0;
        std::vector<double> r(longest + 2, 0);
        for (size_t lag = shortest; lag <= longest + 1; ++lag) {
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = from; i < from + length; ++i) {
                xy += static_cast<double>(s[i]) * s[i + lag];
                xx += static_cast<double>(s[i]) * s[i];
                yy += static_cast<double>(s[i + lag]) * s[i + lag];
            }
            r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
        }
        const double best = *std::max_element(r.begin() + shortest, r.begin() + longest + 1);
        for (size_t lag = shortest + 1; lag <= longest; ++lag)
            if (r[lag] >= 0.95 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
                return static_cast<float>(kRate) / lag;
        return 0;
    }

    static bool s_open;
};

bool SoundPack::s_open = false;

TEST_F(SoundPack, EveryEffectIsHeardWithinFiveMillisecondsAndStartsAndEndsWithoutAClick) {
    int effects = 0;
    for (const std::string& name : soundFiles()) {
        if (isMusicLoop(name)) continue;
        ++effects;
        std::vector<float> s = decode(name);
        ASSERT_GT(s.size(), static_cast<size_t>(kRate / 50))
            << name << " does not decode: " << Mix_GetError();
        size_t first = 0;
        while (first < s.size() && std::fabs(s[first]) <= 0.02f) ++first;
        EXPECT_LE(first, static_cast<size_t>(kRate * 5 / 1000))
            << name << " is silent for its first " << first * 1000.0 / kRate
            << " ms: the sound lags its cause";
        EXPECT_LT(std::fabs(s.front()), 0.05f) << name << " starts with a jump";
        EXPECT_LT(std::fabs(s.back()), 0.02f) << name << " is cut off at its end";
    }
    EXPECT_GT(effects, 0) << "no effects in " << musicDir();
}

TEST_F(SoundPack, MusicLoopsLastAMinuteVaryAndJoinWithoutAClick) {
    for (const char* name : kMusicLoops) {
        std::vector<float> s = decode(name);
        ASSERT_GT(s.size(), 3u) << name << " does not decode: " << Mix_GetError();
        size_t n = s.size();
        EXPECT_GE(n, static_cast<size_t>(60 * kRate)) << name << " lasts " << n / double(kRate) << " s";

        // Across the seam the wave goes on as it went: the step from the last sample to the
        // first is no bigger than the steps around it, and lands where the wave was heading.
        float largestStep = 0;
        for (size_t i = n - 441; i + 1 < n; ++i)
            largestStep = std::max(largestStep, std::fabs(s[i + 1] - s[i]));
        for (size_t i = 0; i < 441; ++i) largestStep = std::max(largestStep, std::fabs(s[i + 1] - s[i]));
        float seamStep = std::fabs(s[0] - s[n - 1]);
        float heading = 2 * s[n - 1] - s[n - 2];
        EXPECT_LE(seamStep, largestStep) << name << " jumps at its loop point";
        EXPECT_LT(std::fabs(s[0] - heading), 0.02f) << name << " clicks at its loop point";
        EXPECT_LT(std::fabs(s[1] - (2 * s[0] - s[n - 1])), 0.02f) << name << " clicks after its loop point";

        // Not one short phrase over and over: each quarter differs from the one before.
        size_t quarter = n / 4;
        for (int q = 1; q < 4; ++q) {
            std::vector<float> difference(quarter);
            for (size_t i = 0; i < quarter; ++i)
                difference[i] = s[q * quarter + i] - s[(q - 1) * quarter + i];
            float loudness = rms(s, (q - 1) * quarter, q * quarter);
            EXPECT_GT(loudness, 0.02f) << name << " quarter " << q << " is nearly silent";
            EXPECT_GT(rms(difference, 0, quarter), 0.3f * loudness)
                << name << ": quarter " << q + 1 << " repeats quarter " << q;
        }
    }
}

TEST_F(SoundPack, TheThreeStarSoundsRiseInPitch) {
    // The passed screen plays them one after another as its stars light: each is heard higher
    // than the one before, by more than a semitone's worth (6 %) less a margin.
    std::vector<float> pitches;
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "starMusic" + std::to_string(k) + ".mp3";
        const std::vector<float> samples = decode(name);
        ASSERT_FALSE(samples.empty()) << name;
        pitches.push_back(pitchOf(samples, kRate / 100, kRate * 6 / 100));  // 10 to 70 ms
        EXPECT_GT(pitches.back(), 0) << name << " has no pitch";
    }
    EXPECT_GT(pitches[1], pitches[0] * 1.04f) << pitches[0] << " Hz, then " << pitches[1] << " Hz";
    EXPECT_GT(pitches[2], pitches[1] * 1.04f) << pitches[1] << " Hz, then " << pitches[2] << " Hz";
}

}  // namespace
