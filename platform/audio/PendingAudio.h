#pragma once
// The sound while the audio device is still being opened: the game sees a silent engine at
// once (opening a device can take a noticeable part of a second), and what it asked for that
// should still be heard then (the music, its volumes, preloads) reaches the device when it is
// attached. Effects asked for meanwhile are dropped: a click heard late is worse than none.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace platform {

class PendingAudio final : public AudioEngine {
public:
    // From here on every call goes to `device`; null keeps the engine silent for good.
    void attach(std::unique_ptr<AudioEngine> device);
    bool attached() const { return m_device != nullptr; }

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
    std::unique_ptr<AudioEngine> m_device;
    std::string m_music;
    bool m_musicLoop = false;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_effectsPaused = false;
    bool m_hasMusicVolume = false;
    bool m_hasEffectsVolume = false;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    std::vector<std::string> m_preloads;
};

}  // namespace platform
