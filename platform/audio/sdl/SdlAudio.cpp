#include "platform/audio/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/audio/sdl/MixerLibrary.h"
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
    explicit Impl(const MixerLibrary& library) : mix(library) {}

    const MixerLibrary& mix;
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
        Mix_Chunk* chunk = stream ? mix.loadWavRw(stream, 0) : nullptr;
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
        mix.haltMusic();
        mix.freeMusic(music);
        music = nullptr;
        musicFile.clear();
    }
};

std::unique_ptr<AudioEngine> SdlAudio::create() {
    const MixerLibrary* library = mixerLibrary();
    if (!library) return std::make_unique<SilentAudio>();
    const MixerLibrary& mix = *library;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("audio: no audio device (%s); sound is off", SDL_GetError());
        return std::make_unique<SilentAudio>();
    }
    mix.init(MIX_INIT_OGG | MIX_INIT_MP3);  // formats that fail here are reported per file
    if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        mix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudio>();
    }
    mix.allocateChannels(kEffectChannels);
    return std::unique_ptr<AudioEngine>(new SdlAudio(mix));
}

SdlAudio::SdlAudio(const MixerLibrary& mix) : m_impl(std::make_unique<Impl>(mix)) {}

const MixerLibrary& SdlAudio::mix() const { return m_impl->mix; }

SdlAudio::~SdlAudio() {
    mix().haltChannel(-1);
    m_impl->freeMusic();
    for (auto& [file, chunk] : m_impl->chunks) mix().freeChunk(chunk);
    m_impl->chunks.clear();
    mix().closeAudio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Impl& impl = *m_impl;
    if (file != impl.musicFile || !impl.music) {
        if (impl.knownBad(file)) return;
        std::string path = impl.resolve(file);
        if (path.empty()) return;
        Mix_Music* loaded = mix().loadMusic(path.c_str());
        if (!loaded) {
            impl.reportOnce(file, Mix_GetError());
            return;
        }
        impl.freeMusic();
        impl.music = loaded;
        impl.musicFile = file;
    }
    // SDL_mixer counts extra plays: 0 plays once, -1 forever.
    if (mix().playMusic(impl.music, loop ? -1 : 0) != 0) {
        logError("audio: cannot play \"%s\": %s", file.c_str(), Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic() { mix().haltMusic(); }
void SdlAudio::pauseBackgroundMusic() { mix().pauseMusic(); }
void SdlAudio::resumeBackgroundMusic() { mix().resumeMusic(); }
bool SdlAudio::isBackgroundMusicPlaying() const { return mix().playingMusic() && !mix().pausedMusic(); }
void SdlAudio::setBackgroundMusicVolume(float volume) { mix().volumeMusic(toMixVolume(volume)); }

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    Impl& impl = *m_impl;
    Mix_Chunk* chunk = impl.chunkFor(file);
    if (!chunk) return 0;
    int channel = mix().playChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kEffectChannels) {
        logDebug("audio: no free channel for \"%s\"", file.c_str());
        return 0;
    }
    mix().volume(channel, toMixVolume(gain * impl.effectsVolume));
    // Full volume on the near side, the far side fades out: the centre stays at full volume.
    float clampedPan = panOrCentre(pan);
    auto left = static_cast<Uint8>(255 * (clampedPan > 0 ? 1 - clampedPan : 1.0f));
    auto right = static_cast<Uint8>(255 * (clampedPan < 0 ? 1 + clampedPan : 1.0f));
    mix().setPanning(channel, left, right);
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
    if (mix().playing(channel)) mix().haltChannel(channel);
    *found = 0;
}

void SdlAudio::stopAllEffects() {
    mix().haltChannel(-1);
    std::fill(m_impl->channelIds.begin(), m_impl->channelIds.end(), 0u);
}

void SdlAudio::pauseAllEffects() { mix().pause(-1); }
void SdlAudio::resumeAllEffects() { mix().resume(-1); }

void SdlAudio::setEffectsVolume(float volume) {
    Impl& impl = *m_impl;
    impl.effectsVolume = unitOrZero(volume);
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        if (mix().playing(channel))
            mix().volume(channel, toMixVolume(impl.channelGains[channel] * impl.effectsVolume));
    }
}

void SdlAudio::preloadEffect(const std::string& file) { m_impl->chunkFor(file); }

}  // namespace platform
