// The JVM test's own library (the phone's, starfall_jni, holds only the bridge): loading it
// installs the JNI host bridge and starts the game headless (no window, silent audio, a fresh
// profile in a temporary directory). The org.starfall.test.NativeGame hooks then drive it
// from the thread that loaded the library, which is the game's frame thread.
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "GameSingletons.h"
#include "base/Notices.h"
#include "bridge/Advertisement.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "hosts/jvm/GameBridgeJni.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"

namespace {

struct JvmGame {
    std::unique_ptr<platform::LogCapture> log;
    std::unique_ptr<AppDelegate> app;
    std::string profileDir;
    std::vector<std::string> notices;
};

JvmGame* g_game = nullptr;
const int kNoticeRecorder = 0;  // the address is the recorder's observer key

void recordNotices() {
    platform::NotificationCenter& centre = platform::NotificationCenter::getInstance();
    centre.addObserver(&kNoticeRecorder, notice::kHostCallBack, [](platform::Ref* object) {
        auto* code = dynamic_cast<platform::Integer*>(object);
        g_game->notices.push_back("CallBack(" + (code ? std::to_string(code->getValue()) : "?") + ")");
    });
    for (const char* name : {notice::kAddRunStep, notice::kOther}) {
        std::string recorded = name;
        centre.addObserver(&kNoticeRecorder, name,
                           [recorded](platform::Ref*) { g_game->notices.push_back(recorded); });
    }
}

std::string makeProfileDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "starfall-jvm-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::readLogSwitches("STARFALL");
    g_game = new JvmGame();
    g_game->log = std::make_unique<platform::LogCapture>(false);
    installJniHostBridge(vm);

    g_game->profileDir = makeProfileDir();
    if (!g_game->profileDir.empty())
        platform::KeyValueStore::getInstance().open(g_game->profileDir + "/profile.sqlite");
    const char* data = std::getenv("STARFALL_DATA_DIR");
    platform::FileUtils::getInstance().setDataRoot(data ? data : ".");

    platform::Director::getInstance().setView(platform::View::create("jvm", platform::Size(640, 1136)));
    recordNotices();  // before the profile, so the reward notice is recorded ahead of what it causes
    g_game->app = std::make_unique<AppDelegate>();
    if (!g_game->app->applicationDidFinishLaunching()) platform::logError("jvm: the game did not start");
    return JNI_VERSION_1_6;
}

extern "C" {

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_stepFrames(JNIEnv*, jclass, jint frames) {
    for (jint i = 0; i < frames; ++i) platform::Director::getInstance().step(1.0f / 60.0f);
}

JNIEXPORT jint JNICALL Java_org_starfall_test_NativeGame_gold(JNIEnv*, jclass) {
    return EManual::getInstance()->m_iGold;
}

JNIEXPORT jint JNICALL Java_org_starfall_test_NativeGame_runSteps(JNIEnv*, jclass) {
    return EGameData::getInstance()->getRunSteps();
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_setRunSteps(JNIEnv*, jclass, jint steps) {
    EGameData::getInstance()->setRunSteps(steps);
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_openFullScreen(JNIEnv*, jclass, jint kind) {
    Advertisement::sharedAdvertisement()->OpenFullScreen(kind);
}

// The bridge attaches a thread the JVM has never seen on demand and detaches it when the
// thread ends.
JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_openFullScreenFromNativeThread(JNIEnv*, jclass,
                                                                                        jint kind) {
    std::thread native([kind] { Advertisement::sharedAdvertisement()->OpenFullScreen(kind); });
    native.join();
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_openBanner(JNIEnv*, jclass) {
    Advertisement::sharedAdvertisement()->OpenBanner();
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_closeBanner(JNIEnv*, jclass) {
    Advertisement::sharedAdvertisement()->CloseBanner();
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_selectLevel(JNIEnv*, jclass, jint level) {
    TalkingData::sharedTalkingData()->SelectLevel(level);
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_successLevel(JNIEnv*, jclass, jint level) {
    TalkingData::sharedTalkingData()->SuccessLevel(level);
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_exitGame(JNIEnv*, jclass) {
    Advertisement::sharedAdvertisement()->ExitGame();
}

JNIEXPORT jint JNICALL Java_org_starfall_test_NativeGame_logCount(JNIEnv* env, jclass, jstring fragment) {
    const char* text = env->GetStringUTFChars(fragment, nullptr);
    if (!text) return -1;
    int count = g_game->log->count(text);
    env->ReleaseStringUTFChars(fragment, text);
    return count;
}

JNIEXPORT jobjectArray JNICALL Java_org_starfall_test_NativeGame_takeNotices(JNIEnv* env, jclass) {
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    auto size = static_cast<jsize>(g_game->notices.size());
    jobjectArray result = env->NewObjectArray(size, stringClass, nullptr);
    if (!result) return nullptr;
    for (jsize i = 0; i < size; ++i) {
        jstring name = env->NewStringUTF(g_game->notices[i].c_str());
        env->SetObjectArrayElement(result, i, name);
        env->DeleteLocalRef(name);
    }
    g_game->notices.clear();
    return result;
}

JNIEXPORT void JNICALL Java_org_starfall_test_NativeGame_shutDown(JNIEnv*, jclass) {
    if (!g_game) return;
    platform::NotificationCenter::getInstance().removeAllObservers(&kNoticeRecorder);
    stopGame();  // the scenes first: one leaving later could make a singleton again
    platform::KeyValueStore::getInstance().close();
    // The bridge drops its class references here, on a thread the JVM knows.
    platform::Host::set(nullptr);
    if (!g_game->profileDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_game->profileDir, ignored);
    }
    delete g_game;
    g_game = nullptr;
}

}  // extern "C"
