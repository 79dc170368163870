// One call tears down every process-wide object of the game, so a host's stop and a test's
// end leave nothing of a run behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

// The classes of the game that keep a process-wide instance ("static T* s_Instance;").
std::set<std::string> classesWithAnInstance() {
    namespace fs = std::filesystem;
    const std::regex declaration(R"(static\s+(\w+)\s*\*\s*s_Instance\s*;)");
    std::set<std::string> found;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(STARFALL_TEST_DIR) / ".." / "Classes")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator m(source.begin(), source.end(), declaration), end; m != end; ++m)
            found.insert((*m)[1]);
    }
    return found;
}

TEST_F(GameSingletons, TheTeardownReachesEveryProcessWideObjectOfTheGame) {
    std::set<std::string> listed;
    for (const GameSingleton& singleton : gameSingletons()) listed.insert(singleton.className);
    EXPECT_EQ(listed, classesWithAnInstance()) << "a class with a process-wide instance is not torn down";
    ASSERT_EQ(listed.size(), gameSingletons().size()) << "each once";

    for (const GameSingleton& singleton : gameSingletons()) {
        singleton.use();
        EXPECT_TRUE(singleton.exists()) << singleton.className;
    }
    destroyGameSingletons();
    for (const GameSingleton& singleton : gameSingletons())
        EXPECT_FALSE(singleton.exists()) << singleton.className;
}

}  // namespace
