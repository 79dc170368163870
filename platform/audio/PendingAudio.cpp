/*
 * Stands in for an audio device until one is attached. Before that, calls that set lasting state
 * are recorded in members, the newest value winning. attach replays that state once; from then on
 * calls are forwarded and the recorded fields are no longer read. Nothing here locks, so calls
 * from several threads need outside synchronisation.
 */
#include "platform/audio/PendingAudio.h"

#include <algorithm>

namespace platform {

void PendingAudio::attach(std::unique_ptr<AudioEngine> device) {
    // The first device wins: a later one is destroyed on return, as the parameter still owns it.
    if (m_device || !device) return;
    m_device = std::move(device);
    // Volumes first, so the music does not start loud for a moment.
    if (m_hasMusicVolume) m_device->setBackgroundMusicVolume(m_musicVolume);
    if (m_hasEffectsVolume) m_device->setEffectsVolume(m_effectsVolume);
    for (const std::string& file : m_preloads) m_device->preloadEffect(file);
    m_preloads.clear();
    if (m_effectsPaused) m_device->pauseAllEffects();
    if (m_musicPlaying) {
        m_device->playBackgroundMusic(m_music, m_musicLoop);
        // Paused music is started and then paused, so that a later resume has a track to continue.
        if (m_musicPaused) m_device->pauseBackgroundMusic();
    }
}

void PendingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (m_device) return m_device->playBackgroundMusic(file, loop);
    m_music = file;
    m_musicLoop = loop;
    m_musicPlaying = true;
    m_musicPaused = false;
}

void PendingAudio::stopBackgroundMusic() {
    if (m_device) return m_device->stopBackgroundMusic();
    m_musicPlaying = false;
    m_musicPaused = false;
}

void PendingAudio::pauseBackgroundMusic() {
    if (m_device) return m_device->pauseBackgroundMusic();
    m_musicPaused = m_musicPlaying;
}

void PendingAudio::resumeBackgroundMusic() {
    if (m_device) return m_device->resumeBackgroundMusic();
    m_musicPaused = false;
}

bool PendingAudio::isBackgroundMusicPlaying() const {
    if (m_device) return m_device->isBackgroundMusicPlaying();
    return m_musicPlaying && !m_musicPaused;
}

void PendingAudio::setBackgroundMusicVolume(float volume) {
    if (m_device) return m_device->setBackgroundMusicVolume(volume);
    // The flag tells a requested volume from the field's initial 1, so attach leaves the device's
    // own level alone if none was set.
    m_hasMusicVolume = true;
    m_musicVolume = volume;
}

unsigned PendingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (m_device) return m_device->playEffect(file, loop, pitch, pan, gain);
    // Looping effects are dropped too; attach does not start them later.
    return 0;
}

void PendingAudio::stopEffect(unsigned id) {
    if (m_device) m_device->stopEffect(id);
}

void PendingAudio::stopAllEffects() {
    if (m_device) m_device->stopAllEffects();
}

void PendingAudio::pauseAllEffects() {
    if (m_device) return m_device->pauseAllEffects();
    m_effectsPaused = true;
}

void PendingAudio::resumeAllEffects() {
    if (m_device) return m_device->resumeAllEffects();
    m_effectsPaused = false;
}

void PendingAudio::setEffectsVolume(float volume) {
    if (m_device) return m_device->setEffectsVolume(volume);
    m_hasEffectsVolume = true;
    m_effectsVolume = volume;
}

void PendingAudio::preloadEffect(const std::string& file) {
    if (m_device) return m_device->preloadEffect(file);
    // Repeated requests for one file lead to a single preload, in first-asked order.
    if (std::find(m_preloads.begin(), m_preloads.end(), file) == m_preloads.end()) m_preloads.push_back(file);
}

}  // namespace platform
