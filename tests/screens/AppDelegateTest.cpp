#include "AppDelegate.h"

#include <algorithm>
#include <cstdlib>

#include "GameSingletons.h"
#include "base/UIScene.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "meta/UILoadingLayer.h"
#include "platform/app/Director.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "support/PlatformTest.h"

namespace {

using platform::Director;

class AppDelegateTest : public testing_support::PlatformTest {
protected:
    void TearDown() override {
        // The game singletons outlive a test, so they are destroyed here, before the platform
        // beneath them is torn down, and the next test starts afresh.
        destroyGameSingletons();
        PlatformTest::TearDown();
    }
    AppDelegate app;
};

TEST_F(AppDelegateTest, StartUpMakesAViewOnlyWhenTheHostHasNone) {
    Director::reset();  // a host that made no surface
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(Director::getInstance().getView(), nullptr);
    EXPECT_EQ(Director::getInstance().getView()->getTitle(), "My Game");

    // The second launch needs a fresh profile and Director; this time a view is set beforehand,
    // and its title shows whether launch kept it.
    EManual::destroyInstance();
    Director::reset();
    Director::getInstance().setView(platform::View::create("host", platform::Size(750, 1334)));
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(Director::getInstance().getView()->getTitle(), "host");
}

TEST_F(AppDelegateTest, StartUpSetsTheDesignSpaceSearchPathSeedAndFirstScene) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    Director& director = Director::getInstance();
    EXPECT_EQ(director.getDesignResolutionSize(), platform::Size(640, 960));
    EXPECT_EQ(director.getWinSize().width, 640);
    const auto& paths = platform::FileUtils::getInstance().getSearchPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "music"), 1);

    // Reseeding with the start time and drawing again gives the same number only if launch used
    // that seed and drew nothing afterwards. This has to happen before any frame runs, since a
    // frame might draw too.
    long drawn = lrand48();
    srand48(static_cast<long>(kStartTime));
    EXPECT_EQ(drawn, lrand48());

    stepFrames(1);
    platform::Scene* first = director.getRunningScene();
    ASSERT_NE(dynamic_cast<UIScene*>(first), nullptr);
    bool loading = false;
    // The loading layer is looked for among the scene's direct children only.
    for (platform::Node* child : first->getChildren())
        loading = loading || dynamic_cast<UILoadingLayer*>(child);
    EXPECT_TRUE(loading) << "the game starts on the loading screen";
}

TEST_F(AppDelegateTest, StartUpOpensTheProfileBookkeeping) {
    auto& store = platform::KeyValueStore::getInstance();
    store.setBoolForKey("isExisted", true);
    store.setIntegerForKey("Life", 29);
    // The store is filled before launch, which reads it. The stamp lies 599 seconds back, so
    // launch still shows 29 lives; 2.5 seconds later 601.5 have passed and a tick has added the
    // thirtieth.
    store.setIntegerForKey("AddLifeTime", static_cast<int>(kStartTime) - 599);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(EManual::getInstance()->m_iLife, 29);
    stepSeconds(2.5f);  // ticks come about once a second
    EXPECT_EQ(EManual::getInstance()->m_iLife, 30);
}

TEST_F(AppDelegateTest, BackgroundStopsTheFrameLoopAndForegroundResumesTheMusicWhereItPaused) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());  // the loading screen starts "bg_music.mp3"
    stepFrames(1);

    app.applicationDidEnterBackground();
    EXPECT_TRUE(audio().musicPaused());
    unsigned long frames = Director::getInstance().getTotalFrames();
    stepFrames(10);
    // Stepping while in the background must not count frames, and after the return one step adds
    // exactly one, so the skipped ten are not made up.
    EXPECT_EQ(Director::getInstance().getTotalFrames(), frames);

    app.applicationWillEnterForeground();
    EXPECT_FALSE(audio().musicPaused());
    EXPECT_EQ(audio().currentMusic(), "bg_music.mp3");
    EXPECT_EQ(audio().count("playBackgroundMusic"), 1);  // resumed, not started over
    stepFrames(1);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), frames + 1);
}

TEST_F(AppDelegateTest, MusicSwitchedOffStaysSilentAfterComingBack) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ESound::getInstance()->playBackgroundMusic("bg_music.mp3", true);
    // Closing the music after starting it leaves a track that could be resumed, so the test shows
    // that the player's setting outlasts the trip to the background.
    ESound::getInstance()->closeMusic();

    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio().musicPaused());
}

}  // namespace
