#include "platform/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

namespace platform {

namespace {

constexpr int kEffectChannels = 32;

// NaN passes std::clamp unchanged and would reach an int conversion: a volume or pan that
// is not a number counts as silence (pan: the centre).
float unitOrZero(float value) { return value > 0 ? std::min(value, 1.0f) : 0.0f; }

float panOrCentre(float pan) { return pan == pan ? std::clamp(pan, -1.0f, 1.0f) : 0.0f; }

int toMixVolume(float volume) { return static_cast<int>(unitOrZero(volume) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

struct SdlAudio::Impl {
    Mix_Music* music = nullptr;
    std::string musicFile;
    std::map<std::string, Mix_Chunk*> chunks;
    // Names already reported as missing or unreadable: one log line each.
    std::set<std::string> reported;
    // What each channel plays: the effect id (0 when free) and its own gain.
    std::vector<unsigned> channelIds = std::vector<unsigned>(kEffectChannels, 0);
    std::vector<float> channelGains = std::vector<float>(kEffectChannels, 1.0f);
    float effectsVolume = 1.0f;
    unsigned nextId = 1;

    std::string resolve(const std::string& file) {
        std::string path = FileUtils::getInstance().fullPathForFilename(file);
        if (path.empty()) reportOnce(file, "not found");
        return path;
    }

    void reportOnce(const std::string& file, const char* why) {
        if (reported.insert(file).second) logError("audio: \"%s\" %s; it is skipped", file.c_str(), why);
    }

    // A name that failed once is not tried again: the file will not have changed.
    bool knownBad(const std::string& file) const { return reported.count(file) != 0; }

    Mix_Chunk* chunkFor(const std::string& file) {
        auto known = chunks.find(file);
        if (known != chunks.end()) return known->second;
        if (knownBad(file)) return nullptr;
        std::string path = resolve(file);
        if (path.empty()) return nullptr;
        // The stream is closed here: SDL_mixer does not free it when the format is unknown.
        SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
        if (stream) SDL_RWclose(stream);
        if (!chunk) {
            reportOnce(file, Mix_GetError());
            return nullptr;
        }
        chunks[file] = chunk;
        return chunk;
    }

    void freeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
        musicFile.clear();
    }
};

std::unique_ptr<AudioEngine> SdlAudio::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no audio device (%s); sound is off", SDL_GetError());
        return std::make_unique<SilentAudio>();
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // formats that fail here are reported per file
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::unique_ptr<AudioEngine>(new SdlAudio());
}

SdlAudio::SdlAudio() : m_impl(std::make_unique<Impl>()) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    m_impl->freeMusic();
    for (auto& [file, chunk] : m_impl->chunks) Mix_FreeChunk(chunk);
    m_impl->chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Impl& impl = *m_impl;
    if (file != impl.musicFile || !impl.music) {
        if (impl.knownBad(file)) return;
        std::string path = impl.resolve(file);
        if (path.empty()) return;
        Mix_Music* loaded = Mix_LoadMUS(path.c_str());
        if (!loaded) {
            impl.reportOnce(file, Mix_GetError());
            return;
        }
        impl.freeMusic();
        impl.music = loaded;
        impl.musicFile = file;
    }
    // SDL_mixer counts extra plays: 0 plays once, -1 forever.
    if (Mix_PlayMusic(impl.music, loop ? -1 : 0) != 0) {
        logError("audio: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic() { Mix_HaltMusic(); }
void SdlAudio::pauseBackgroundMusic() { Mix_PauseMusic(); }
void SdlAudio::resumeBackgroundMusic() { Mix_ResumeMusic(); }
bool SdlAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
void SdlAudio::setBackgroundMusicVolume(float volume) { Mix_VolumeMusic(toMixVolume(volume)); }

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Impl& impl = *m_impl;
    Mix_Chunk* chunk = impl.chunkFor(file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kEffectChannels) {
        logDebug("audio: no free channel for \"%s\"", file.c_str());
        return 0;
    }
    Mix_Volume(channel, toMixVolume(gain * impl.effectsVolume));
    // Full volume on the near side, the far side fades out: the centre stays at full volume.
    float clampedPan = panOrCentre(pan);
    auto left = static_cast<Uint8>(255 * (clampedPan > 0 ? 1 - clampedPan : 1.0f));
    auto right = static_cast<Uint8>(255 * (clampedPan < 0 ? 1 + clampedPan : 1.0f));
    Mix_SetPanning(channel, left, right);
    impl.channelGains[channel] = gain;
    unsigned id = impl.nextId++;
    if (impl.nextId == 0) impl.nextId = 1;  // 0 means "nothing plays"
    impl.channelIds[channel] = id;
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    if (id == 0) return;
    std::vector<unsigned>& ids = m_impl->channelIds;
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end()) return;
    int channel = static_cast<int>(found - ids.begin());
    // A channel that finished and was given to another effect carries the new id.
    if (Mix_Playing(channel)) Mix_HaltChannel(channel);
    *found = 0;
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(m_impl->channelIds.begin(), m_impl->channelIds.end(), 0u);
}

void SdlAudio::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudio::resumeAllEffects() { Mix_Resume(-1); }

void SdlAudio::setEffectsVolume(float volume) {
    Impl& impl = *m_impl;
    impl.effectsVolume = unitOrZero(volume);
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        if (Mix_Playing(channel))
            Mix_Volume(channel, toMixVolume(impl.channelGains[channel] * impl.effectsVolume));
    }
}

void SdlAudio::preloadEffect(const std::string& file) { m_impl->chunkFor(file); }

}  // namespace platform
