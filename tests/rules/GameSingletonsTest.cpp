// One call tears down every process-wide object of the game, so a host's stop and a test's
// end leave nothing of a run behind.
#include <gtest/gtest.h>

#include "GameSingletons.h"
#include "base/Notices.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "platform/app/NotificationCenter.h"
#include "support/PlatformTest.h"

namespace {

class GameSingletons : public testing_support::PlatformTest {
protected:
    void TearDown() override {
        destroyGameSingletons();
        PlatformTest::TearDown();
    }
};

TEST_F(GameSingletons, TheNextUseAfterTheTeardownStartsAfresh) {
    EGameData::getInstance()->setRunScore(77);
    ESound* sound = ESound::getInstance();
    sound->openMusic();
    sound->playBackgroundMusic("bg_music.mp3", true);
    ASSERT_TRUE(sound->isMusicStarted());
    EManual::getInstance()->m_iGold = 12345;  // changed in memory only, never saved
    platform::NotificationCenter& centre = platform::NotificationCenter::getInstance();
    ASSERT_EQ(centre.observerCount(notice::kHostCallBack), 1) << "the profile waits for rewards";

    destroyGameSingletons();

    EXPECT_EQ(centre.observerCount(notice::kHostCallBack), 0) << "no reward reaches a gone profile";
    EXPECT_EQ(EGameData::getInstance()->getRunScore(), 0);
    EXPECT_FALSE(ESound::getInstance()->isMusicStarted());
    EXPECT_NE(EManual::getInstance()->m_iGold, 12345);
}

}  // namespace
