/*
 * Checks the two sound switches, for music and for effects: how they are read from the store, what
 * they let through to the audio engine, and how a change is kept. The sound object reads its
 * switches when it is created, so tests store values first and destroy the object to imitate a
 * restart. The engine here records its calls, and the tests compare those records with the switch
 * state and the stored value.
 */
#include "data/ESound.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/data/KeyValueStore.h"
#include "support/PlatformTest.h"

namespace {

using platform::KeyValueStore;

class ESoundTest : public testing_support::PlatformTest {
protected:
    void TearDown() override {
        ESound::destroyInstance();
        PlatformTest::TearDown();
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    // The default of -1 keeps a missing key apart from a switch stored as 0.
    int stored(const char* key) { return store().getIntegerForKey(key, -1); }
    void storeMusic(int value) { store().setIntegerForKey(ESound::kMusicKey, value); }
};

// An empty optional leaves the key out of the store, which is different from storing 0.
struct SwitchCase {
    std::optional<int> music, effect;
    bool musicOn, effectOn;
};

// Only 0 turns a switch off: -1 and 7 count as on, and so does a missing key.
TEST_F(ESoundTest, StoredSwitchesAreOnUnlessZero) {
    const SwitchCase cases[] = {
        {std::nullopt, std::nullopt, true, true},  // first start, empty store
        {5, 0, true, false},
        {0, 1, false, true},
        {-1, 7, true, true},
    };
    for (const SwitchCase& c : cases) {
        store().close();
        if (c.music) store().setIntegerForKey(ESound::kMusicKey, *c.music);
        if (c.effect) store().setIntegerForKey(ESound::kEffectKey, *c.effect);
        ESound* sound = ESound::getInstance();
        EXPECT_EQ(sound->getBackGroundMusic(), c.musicOn);
        EXPECT_EQ(sound->getEffect(), c.effectOn);
        ESound::destroyInstance();
    }
}

// With music off, a request plays nothing but the first file name is kept, and the second request
// does not replace it. Switching on then starts that file, without looping although both requests
// asked for a loop.
TEST_F(ESoundTest, MusicOffAtStartRemembersTheFirstFileAndPlaysItOnceWhenSwitchedOn) {
    storeMusic(0);
    ESound* sound = ESound::getInstance();
    sound->playBackgroundMusic("bg_music.mp3", true);
    sound->playBackgroundMusic("closeBgMusic.ogg", true);
    EXPECT_EQ(audio().count("playBackgroundMusic"), 0);
    EXPECT_FALSE(sound->isMusicStarted());

    EXPECT_TRUE(sound->toggleMusic());
    ASSERT_EQ(audio().count("playBackgroundMusic"), 1);
    EXPECT_EQ(audio().currentMusic(), "bg_music.mp3");
    EXPECT_FALSE(audio().calls().back().loop);
    EXPECT_EQ(stored(ESound::kMusicKey), 1);
}

TEST_F(ESoundTest, SwitchingMusicOffAndOnPausesAndResumesWhatPlays) {
    ESound* sound = ESound::getInstance();
    sound->playBackgroundMusic("bg_music.mp3", true);
    ASSERT_EQ(audio().countFile("playBackgroundMusic", "bg_music.mp3"), 1);
    EXPECT_TRUE(audio().calls().back().loop);

    EXPECT_FALSE(sound->toggleMusic());
    EXPECT_TRUE(audio().musicPaused());
    EXPECT_EQ(stored(ESound::kMusicKey), 0);

    EXPECT_TRUE(sound->toggleMusic());
    EXPECT_FALSE(audio().musicPaused());
    // The file was already started, so switching on takes the resume path and the play count stays
    // at 1.
    EXPECT_EQ(audio().count("resumeBackgroundMusic"), 1);
    EXPECT_EQ(audio().count("playBackgroundMusic"), 1);  // resumed, not started over
    EXPECT_EQ(stored(ESound::kMusicKey), 1);

    sound->playBackgroundMusic("closeBgMusic.ogg", true);
    EXPECT_EQ(audio().currentMusic(), "closeBgMusic.ogg");
    // The second file plays, but the remembered name stays that of the first one requested.
    EXPECT_EQ(sound->getMusicFile(), "bg_music.mp3");
}

TEST_F(ESoundTest, EffectsOffPlayNothingAndStopWhatIsPlaying) {
    ESound* sound = ESound::getInstance();
    unsigned id = sound->playEffect("water.mp3", true, 1.5f, -0.5f, 0.75f);
    EXPECT_NE(id, 0u);
    ASSERT_EQ(audio().countFile("playEffect", "water.mp3"), 1);
    const auto& played = audio().calls().back();
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.pitch, 1.5f);
    EXPECT_FLOAT_EQ(played.pan, -0.5f);
    EXPECT_FLOAT_EQ(played.gain, 0.75f);

    EXPECT_FALSE(sound->toggleEffect());
    EXPECT_EQ(audio().count("stopAllEffects"), 1);
    EXPECT_EQ(stored(ESound::kEffectKey), 0);
    // An id of 0 means that nothing was played, which is why a played effect above must have
    // another value.
    EXPECT_EQ(sound->playEffect("butMusic.mp3"), 0u);
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 0);

    EXPECT_TRUE(sound->toggleEffect());
    EXPECT_EQ(stored(ESound::kEffectKey), 1);
    EXPECT_NE(sound->playEffect("butMusic.mp3"), 0u);
}

TEST_F(ESoundTest, SwitchesSurviveARestart) {
    ESound::getInstance()->closeMusic();
    ESound::getInstance()->closeEffect();
    ESound::destroyInstance();
    ESound* sound = ESound::getInstance();
    EXPECT_FALSE(sound->getBackGroundMusic());
    EXPECT_FALSE(sound->getEffect());
}

// The switches are closed in a child that dies by SIGKILL, so no destructor or exit handler can
// write them. They are found again only if each change is flushed at once.
TEST_F(ESoundTest, ASwitchIsKeptByAProcessKilledRightAfterIt) {
    const std::string file = tempDir() + "/sound.sqlite";
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        KeyValueStore::getInstance().open(file);
        ESound::getInstance()->closeMusic();
        ESound::getInstance()->closeEffect();
        raise(SIGKILL);
        // Comes into play only if raise() fails, and the check for a signal below then reports it.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(store().open(file));
    ESound* sound = ESound::getInstance();
    EXPECT_FALSE(sound->getBackGroundMusic());
    EXPECT_FALSE(sound->getEffect());
}

}  // namespace
