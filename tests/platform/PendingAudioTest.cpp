/*
 * Tests an audio front that accepts calls before a device exists and brings the device up to date
 * once one is attached. Calls made early are kept as state, not as a queue, so the recording
 * device sees only what still matters: volume, preloads, then the current music. After attaching,
 * calls go straight through.
 */
#include "platform/audio/PendingAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/RecordingAudio.h"

namespace {

using platform::PendingAudio;
using platform::RecordingAudio;

// The device comes after the loading screen asked for its music: the music starts then,
// at the volumes set meanwhile and before it plays.
TEST(PendingAudio, MusicAskedForBeforeTheDeviceStartsWhenItIsAttached) {
    PendingAudio audio;
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic("bg_music.mp3", true);
    audio.preloadEffect("butMusic.mp3");
    audio.preloadEffect("butMusic.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Without a device an effect gets the id 0 and is forgotten, unlike music, which is
    // remembered.
    EXPECT_EQ(audio.playEffect("butMusic.mp3", false, 1, 0, 1), 0u);

    auto device = std::make_unique<RecordingAudio>();
    // Taken before ownership moves into the audio object, which keeps the device alive for the
    // checks below.
    RecordingAudio& recording = *device;
    audio.attach(std::move(device));
    ASSERT_TRUE(audio.attached());
    // Three calls: the volume, one preload for the two equal requests, and the music.
    ASSERT_EQ(recording.calls().size(), 3u);
    EXPECT_EQ(recording.calls()[0].what, "setBackgroundMusicVolume");
    EXPECT_FLOAT_EQ(recording.calls()[0].gain, 0.25f);
    EXPECT_EQ(recording.calls()[1].what, "preloadEffect");
    EXPECT_EQ(recording.calls()[2].what, "playBackgroundMusic");
    EXPECT_EQ(recording.calls()[2].file, "bg_music.mp3");
    EXPECT_TRUE(recording.calls()[2].loop);
    EXPECT_EQ(recording.count("playEffect"), 0);  // a late click is not played
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Attached, every call reaches the device.
    recording.clear();
    audio.playEffect("butMusic.mp3", false, 1, 0, 1);
    audio.stopBackgroundMusic();
    EXPECT_EQ(recording.count("playEffect"), 1);
    EXPECT_EQ(recording.count("stopBackgroundMusic"), 1);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

// What the music became before the device: the last state is what the device gets.
TEST(PendingAudio, TheDeviceGetsTheMusicsLastState) {
    // Gives the calls made before attaching, then what the device should show afterwards: how
    // often music was started, whether it is paused, and which file is current.
    struct Case {
        const char* name;
        void (*before)(PendingAudio&);
        int plays;
        bool paused;
        const char* music;
    };
    const Case cases[] = {
        {"stopped again",
         [](PendingAudio& a) { a.playBackgroundMusic("bg_music.mp3", true), a.stopBackgroundMusic(); }, 0,
         false, ""},
        {"paused (the app went to the background)",
         [](PendingAudio& a) { a.playBackgroundMusic("bg_music.mp3", true), a.pauseBackgroundMusic(); }, 1,
         true, "bg_music.mp3"},
        {"paused and resumed",
         [](PendingAudio& a) {
             a.playBackgroundMusic("bg_music.mp3", true), a.pauseBackgroundMusic(), a.resumeBackgroundMusic();
         },
         1, false, "bg_music.mp3"},
        {"replaced",
         [](PendingAudio& a) {
             a.playBackgroundMusic("bg_music.mp3", true), a.playBackgroundMusic("win.mp3", false);
         },
         1, false, "win.mp3"},
        {"paused before anything played", [](PendingAudio& a) { a.pauseBackgroundMusic(); }, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendingAudio audio;
        c.before(audio);
        auto device = std::make_unique<RecordingAudio>();
        RecordingAudio& recording = *device;
        audio.attach(std::move(device));
        EXPECT_EQ(recording.count("playBackgroundMusic"), c.plays);
        EXPECT_EQ(recording.musicPaused(), c.paused);
        EXPECT_EQ(recording.currentMusic(), c.music);
        // Started and not paused means playing: the stopped case has 0 plays and the paused one
        // has 1 play but is paused, so both answer false.
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.plays > 0 && !c.paused);
    }
}

// No device could be opened: the engine stays silent and keeps answering as one.
TEST(PendingAudio, NoDeviceKeepsItSilent) {
    PendingAudio audio;
    audio.playBackgroundMusic("bg_music.mp3", true);
    // A null device leaves the object unattached, and the music state remembered so far must
    // survive it.
    audio.attach(nullptr);
    EXPECT_FALSE(audio.attached());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
