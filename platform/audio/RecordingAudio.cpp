/*
 * Keeps an in-memory log of audio calls instead of making sound, so tests can check what was asked
 * for. Every override goes through record(), which appends a Call holding the method's name and
 * file, and the override then fills in whatever other arguments it has. Beside that log, the music
 * methods keep a file name and two flags that answer isBackgroundMusicPlaying(). The queries count
 * matching entries.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>

namespace platform {

int RecordingAudio::count(const std::string& what) const {
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& call) { return call.what == what; }));
}

int RecordingAudio::countFile(const std::string& what, const std::string& file) const {
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [&](const Call& call) {
        return call.what == what && call.file == file;
    }));
}

void RecordingAudio::record(const std::string& what, const std::string& file) {
    Call call;
    call.what = what;
    call.file = file;
    m_calls.push_back(std::move(call));
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file);
    // record() has just appended the entry, so back() is this call's own; record() must therefore
    // come first.
    m_calls.back().loop = loop;
    m_music = file;
    m_musicPlaying = true;
    m_musicPaused = false;
}

void RecordingAudio::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    m_music.clear();
    m_musicPlaying = false;
    m_musicPaused = false;
}

// Like a real channel, pausing needs music that plays and resuming needs paused music.
void RecordingAudio::pauseBackgroundMusic() {
    // Logged even when nothing plays, so a count reflects requests, not state changes.
    record("pauseBackgroundMusic");
    if (m_musicPlaying) m_musicPaused = true;
}

void RecordingAudio::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    m_musicPaused = false;
}

bool RecordingAudio::isBackgroundMusicPlaying() const { return m_musicPlaying && !m_musicPaused; }

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume");
    m_calls.back().gain = volume;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    record("playEffect", file);
    // The reference holds only while nothing is appended to m_calls, because growth may move the
    // entries.
    Call& call = m_calls.back();
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Ids start at 1 and rise per effect: two calls return 1, then 2.
    call.id = m_nextId++;
    return call.id;
}

void RecordingAudio::stopEffect(unsigned id) {
    record("stopEffect");
    m_calls.back().id = id;
}

void RecordingAudio::stopAllEffects() { record("stopAllEffects"); }
void RecordingAudio::pauseAllEffects() { record("pauseAllEffects"); }
void RecordingAudio::resumeAllEffects() { record("resumeAllEffects"); }

void RecordingAudio::setEffectsVolume(float volume) {
    record("setEffectsVolume");
    m_calls.back().gain = volume;
}

void RecordingAudio::preloadEffect(const std::string& file) { record("preloadEffect", file); }

}  // namespace platform
