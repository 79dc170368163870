#include "AppDelegate.h"

#include <cstdlib>

#include "GameScreens.h"
#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "meta/UILoadingLayer.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"

bool AppDelegate::applicationDidFinishLaunching() {
    installSceneFlow();
    keys::KeyFocus::getInstance().install();
    platform::Director& director = platform::Director::getInstance();
    if (!director.getView()) director.setView(platform::View::create("My Game"));
    director.setDesignResolutionSize(640, 960, platform::ResolutionPolicy::FIXED_WIDTH);
    // The night sky at the top of the title: a window of another shape gets bars of it.
    director.setClearColour(platform::Color4B(27, 22, 58, 255));

    platform::FileUtils& files = platform::FileUtils::getInstance();
    const auto& paths = files.getSearchPaths();
    bool hasMusic = false;
    for (const auto& path : paths) hasMusic = hasMusic || path == "music";
    if (!hasMusic) files.addSearchPath("music");

    srand48(platform::Clock::seconds());

    platform::Scene* first = UILoadingLayer::createScene();
    if (!first) return false;
    if (director.getRunningScene()) {
        director.replaceScene(first);
    } else {
        director.runWithScene(first);
    }

    EManual* profile = EManual::getInstance();
    if (profile) profile->open();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    platform::Director::getInstance().pause();
    platform::Audio::get().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    platform::Director::getInstance().resume();
    // Music the player switched off stays paused: resuming the channel blindly would start it
    // against the switch.
    ESound* sound = ESound::getInstance();
    if (sound && sound->getBackGroundMusic()) platform::Audio::get().resumeBackgroundMusic();
}

void AppDelegate::applicationDidLoseFocus() {
    // A player who turned to another window finds the level paused when they come back.
    platform::NotificationCenter::getInstance().postNotification(notice::kFocusLost);
}
