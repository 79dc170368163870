#pragma once
// Sound: one background-music channel and any number of effects. File names are resolved
// through FileUtils (the "music" search path holds the sounds). The process has one
// current backend: by default a silent one; the desktop host installs the SDL_mixer
// backend, tests a RecordingAudio.
#include <memory>
#include <string>

namespace platform {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // False while paused or stopped.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0–1
    // Returns an id for stopEffect (0 when nothing plays).
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
};

class Audio final {
public:
    static AudioEngine& get();
    // Installs a backend (null: the silent one) and returns the previous one.
    static std::unique_ptr<AudioEngine> set(std::unique_ptr<AudioEngine> engine);
};

// Plays nothing.
class SilentAudio final : public AudioEngine {
public:
    void playBackgroundMusic(const std::string&, bool) override {
        m_playing = true;
        m_paused = false;
    }
    void stopBackgroundMusic() override {
        m_playing = false;
        m_paused = false;
    }
    void pauseBackgroundMusic() override { m_paused = m_playing; }
    void resumeBackgroundMusic() override { m_paused = false; }
    bool isBackgroundMusicPlaying() const override { return m_playing && !m_paused; }
    void setBackgroundMusicVolume(float) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float) override {}
    void preloadEffect(const std::string&) override {}

private:
    bool m_playing = false;
    bool m_paused = false;
};

}  // namespace platform
