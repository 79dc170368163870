#include "data/ESound.h"

#include <algorithm>

#include <new>

#include "base/ECreate.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Assert.h"
#include "platform/data/KeyValueStore.h"

ESound* ESound::s_Instance = nullptr;

ESound* ESound::getInstance() {
    return eSingleton(s_Instance, "ESound", "getInstance", [] { return new (std::nothrow) ESound(); });
}

void ESound::destroyInstance() {
    delete s_Instance;
    s_Instance = nullptr;
}

ESound::~ESound() = default;

bool ESound::init() {
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    m_bMusic = store.getIntegerForKey(kMusicKey, 1) != 0;
    m_bEffect = store.getIntegerForKey(kEffectKey, 1) != 0;
    // A hand-edited or damaged value is brought into range, never passed on to the mixer.
    m_iMusicVolume = std::clamp(store.getIntegerForKey(kMusicVolumeKey, 100), 0, 100);
    m_iEffectVolume = std::clamp(store.getIntegerForKey(kEffectVolumeKey, 100), 0, 100);
    platform::Audio::get().setBackgroundMusicVolume(static_cast<float>(m_iMusicVolume) / 100.0f);
    platform::Audio::get().setEffectsVolume(static_cast<float>(m_iEffectVolume) / 100.0f);
    return true;
}

void ESound::setMusicVolume(int volume) {
    m_iMusicVolume = std::clamp(volume, 0, 100);
    platform::Audio::get().setBackgroundMusicVolume(static_cast<float>(m_iMusicVolume) / 100.0f);
    storeSetting(kMusicVolumeKey, m_iMusicVolume);
}

void ESound::setEffectVolume(int volume) {
    m_iEffectVolume = std::clamp(volume, 0, 100);
    platform::Audio::get().setEffectsVolume(static_cast<float>(m_iEffectVolume) / 100.0f);
    storeSetting(kEffectVolumeKey, m_iEffectVolume);
}

void ESound::storeSetting(const char* key, int value) {
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

void ESound::playBackgroundMusic(const std::string& file, bool loop) {
    if (m_strMusicFile.empty()) m_strMusicFile = file;
    if (!m_bMusic) return;
    // Set only past the switch check: a request dropped while music is off leaves it false, so
    // openMusic plays the remembered file instead of resuming music that never began.
    m_bMusicStarted = true;
    platform::Audio::get().playBackgroundMusic(file, loop);
}

void ESound::openMusic() {
    m_bMusic = true;
    if (!m_bMusicStarted) {
        // Music that was off at start-up: the first requested file, once.
        if (!m_strMusicFile.empty()) {
            m_bMusicStarted = true;
            platform::Audio::get().playBackgroundMusic(m_strMusicFile, false);
        }
    } else {
        platform::Audio::get().resumeBackgroundMusic();
    }
    storeSetting(kMusicKey, 1);
}

void ESound::closeMusic() {
    m_bMusic = false;
    platform::Audio::get().pauseBackgroundMusic();
    storeSetting(kMusicKey, 0);
}

bool ESound::toggleMusic() {
    if (m_bMusic) {
        closeMusic();
    } else {
        openMusic();
    }
    return m_bMusic;
}

unsigned ESound::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (!m_bEffect) return 0;
    return platform::Audio::get().playEffect(file, loop, pitch, pan, gain);
}

void ESound::openEffect() {
    m_bEffect = true;
    storeSetting(kEffectKey, 1);
}

void ESound::closeEffect() {
    m_bEffect = false;
    platform::Audio::get().stopAllEffects();
    storeSetting(kEffectKey, 0);
}

bool ESound::toggleEffect() {
    if (m_bEffect) {
        closeEffect();
    } else {
        openEffect();
    }
    return m_bEffect;
}

void ESound::play(const std::string& file) {
    if (ESound* sound = getInstance()) sound->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void ESound::playClick() { play("butMusic.mp3"); }
