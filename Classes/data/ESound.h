#pragma once
// The one gate through which the game plays sound: it remembers whether music and effects
// are switched on, keeps those switches in the key-value store and drops playback requests
// while the matching switch is off.
#include <string>

class ESound final {
public:
    static ESound* getInstance();
    static void destroyInstance();
    static bool hasInstance() { return s_Instance != nullptr; }

    virtual ~ESound();
    bool init();

    virtual bool getBackGroundMusic() const { return m_bMusic; }
    virtual void setBackGroundMusic(bool on) { m_bMusic = on; }
    virtual bool getEffect() const { return m_bEffect; }
    virtual void setEffect(bool on) { m_bEffect = on; }

    // The first file ever requested is remembered for openMusic, whether it played or not.
    void playBackgroundMusic(const std::string& file, bool loop);
    void openMusic();
    void closeMusic();
    bool toggleMusic();  // returns the new switch

    // The sound id, or 0 when effects are off.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // An effect played once as the game plays nearly all of them: loop off, pitch 1, pan 0, gain 1.
    static void play(const std::string& file);
    // The click nearly every button makes: play("butMusic.mp3").
    static void playClick();
    void openEffect();
    void closeEffect();
    bool toggleEffect();

    // Volumes 0-100 in steps the settings offer, stored and applied to the audio at once.
    int getMusicVolume() const { return m_iMusicVolume; }
    int getEffectVolume() const { return m_iEffectVolume; }
    void setMusicVolume(int volume);
    void setEffectVolume(int volume);

    bool isMusicStarted() const { return m_bMusicStarted; }
    const std::string& getMusicFile() const { return m_strMusicFile; }

    static constexpr const char* kMusicKey = "default_music_toggle_key";
    static constexpr const char* kEffectKey = "default_effect_toggle_key";
    static constexpr const char* kMusicVolumeKey = "music_volume_key";
    static constexpr const char* kEffectVolumeKey = "effect_volume_key";

private:
    ESound() = default;
    // A setting written and flushed at once: a switch is 1 or 0, a volume 0 to 100.
    void storeSetting(const char* key, int value);

    bool m_bMusicStarted = false;
    std::string m_strMusicFile;
    bool m_bMusic = false;
    bool m_bEffect = false;
    int m_iMusicVolume = 100;
    int m_iEffectVolume = 100;

    static ESound* s_Instance;
};
