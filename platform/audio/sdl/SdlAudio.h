#pragma once
// The desktop's sound through SDL_mixer (MixerLibrary.h): one music stream and a pool of effect channels.
// Effects support loop, gain and pan; SDL_mixer cannot change a chunk's pitch, so pitch is
// ignored. Files are found through FileUtils; a missing or unreadable file is logged once
// per name and skipped.
#include <memory>

#include "platform/audio/AudioEngine.h"

namespace platform {

struct MixerLibrary;

class SdlAudio final : public AudioEngine {
public:
    // The SDL_mixer engine, or a silent one (after one log line) when no audio device can
    // be opened, as on a build machine without sound.
    static std::unique_ptr<AudioEngine> create();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    void preloadEffect(const std::string& file) override;

private:
    explicit SdlAudio(const MixerLibrary& mix);
    const MixerLibrary& mix() const;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
