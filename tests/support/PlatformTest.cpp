#include "support/PlatformTest.h"

#include <cstdlib>
#include <filesystem>

#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"

namespace testing_support {

namespace {
// Test programs print what the game's own hosts would: STARFALL_LOG_QUIET and _DEBUG.
[[maybe_unused]] const bool kLogSwitchesRead = (platform::readLogSwitches("STARFALL"), true);
}  // namespace

std::string dataDir() { return STARFALL_DATA_DIR; }
std::string testFile(const std::string& relative) { return std::string(STARFALL_TEST_DIR) + "/" + relative; }

void PlatformTest::SetUp() {
    using namespace platform;
    Director::reset();
    Director& director = Director::getInstance();
    director.setView(View::create("test", Size(640, 1136)));
    director.setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    NotificationCenter::getInstance().removeAll();
    AssertHook::reset();
    Clock::setFake(kStartTime);
    auto audio = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before ownership moves to Audio; it is cleared in TearDown when the
    // recorder is replaced.
    m_audio = audio.get();
    Audio::set(std::move(audio));
    KeyValueStore::getInstance().close();
    FileUtils::getInstance().setDataRoot(dataDir());
    FileUtils::getInstance().setSearchPaths({});
}

void PlatformTest::TearDown() {
    using namespace platform;
    Director::reset();
    AutoreleasePool::instance().clear();
    NotificationCenter::getInstance().removeAll();
    // A test's listener may reach its own locals: gone before the store's last flush.
    KeyValueStore::getInstance().setWrittenListener(nullptr);
    KeyValueStore::getInstance().close();
    KeyValueStore::getInstance().setJournal(KeyValueStore::Journal::WriteAheadLog);
    Audio::set(nullptr);
    m_audio = nullptr;
    Clock::useSystem();
    m_tempDir.reset();
}

void PlatformTest::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the step sees the new time.
        platform::Clock::advance(dt);
        platform::Director::getInstance().step(dt);
    }
}

void PlatformTest::stepSeconds(float seconds, float dt) {
    // Rounds to whole frames: 0.55 s at 1/60 gives 33, even if the division lands slightly below.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    stepFrames(frames, dt);
}

const std::string& PlatformTest::tempDir() {
    if (!m_tempDir) {
        m_tempDir = std::make_unique<TempDir>();
        if (m_tempDir->path().empty()) ADD_FAILURE() << "no temporary directory could be made";
    }
    return m_tempDir->path();
}

}  // namespace testing_support
