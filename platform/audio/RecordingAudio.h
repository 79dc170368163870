#pragma once
// An audio backend that records every call, for tests.
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace platform {

class RecordingAudio final : public AudioEngine {
public:
    struct Call {
        std::string what;  // "playBackgroundMusic", "playEffect", "pauseBackgroundMusic", ...
        std::string file;
        bool loop = false;
        float pitch = 0, pan = 0, gain = 0;  // gain also carries the volume of the volume setters
        unsigned id = 0;                     // playEffect's answer, stopEffect's argument
    };
    const std::vector<Call>& calls() const { return m_calls; }
    int count(const std::string& what) const;
    int countFile(const std::string& what, const std::string& file) const;
    void clear() { m_calls.clear(); }
    // Music state as a real channel would have it.
    bool musicPaused() const { return m_musicPaused; }
    const std::string& currentMusic() const { return m_music; }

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
    void record(const std::string& what, const std::string& file = "");
    std::vector<Call> m_calls;
    std::string m_music;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    unsigned m_nextId = 1;
};

}  // namespace platform
