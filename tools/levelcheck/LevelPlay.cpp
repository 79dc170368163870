#include "tools/levelcheck/LevelPlay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "GameSingletons.h"
#include "board/BoardGeometry.h"
#include "board/EItemLogic.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "level/EGameScene.h"
#include "level/EItemLayer.h"
#include "meta/UILoadingLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Button.h"
#include "platform/scene/Sprite.h"
#include "tools/levelcheck/Players.h"

namespace levelcheck {

namespace fs = std::filesystem;

namespace {

// Plays start on whole seconds far apart, so each seed meets its own clock (the rules seed
// lrand48 from it) and a play never shares a clock second with the one before.
constexpr double kClockBase = 1'700'000'000.0;
constexpr double kSecondsPerSeed = 100'000.0;
// The loading overlay and the level-target popup are gone by then.
constexpr double kOpeningSeconds = 5.1;
// A screen still "falling" this long after the board went quiet has lost count of a piece (food
// collected while it fell): a player taps anyway, and the screen's filter takes that tap.
constexpr double kBusyPatience = 5.0;

std::string s_searchDir;

// The host answers every call as present and does nothing: no ads, no analytics, no log line
// per level end from a host that is not there.
class QuietHost final : public platform::HostBridge {
public:
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override { return true; }
    bool callStaticVoid(const std::string&, const std::string&) override { return true; }
    bool callStaticVoidInt(const std::string&, const std::string&, int) override { return true; }
    platform::HostObject callStaticObject(const std::string&, const std::string&,
                                          const std::string&) override {
        return nullptr;
    }
    bool callVoidMethod(platform::HostObject, const std::string&) override { return true; }
    void releaseObject(platform::HostObject) override {}
};

void freshDirector() {
    using namespace platform;
    Director::reset();
    Director& director = Director::getInstance();
    director.setView(View::create("starfall-levels", Size(640, 1136)));
    director.setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    NotificationCenter::getInstance().removeAll();
}

void tearDown(platform::RefPtr<EGameScene>& scene, platform::RefPtr<EItemLayer>& layer) {
    layer.reset();
    scene.reset();
    stopGame();
    platform::NotificationCenter::getInstance().removeAll();
}

int starsFor(int score) {
    const EGameData* data = EGameData::getInstance();
    int stars = 0;
    for (int i = 0; i < 3; ++i)
        if (score >= data->m_iStarScore[i]) stars = i + 1;
    return stars;
}

BoardView viewOf(const EItemLayer& layer, const EItemLogic& rules) {
    BoardView view = BoardView::read(rules);
    const EGameData* data = EGameData::getInstance();
    view.targets = data->m_mapTarget;
    view.stepsLeft = data->getStep();
    view.ignoredColour = data->getMonsterIngore();
    const EManual* profile = EManual::getInstance();
    for (int i = 0; i < kPlayerItemCount; ++i) view.items[i] = std::max(0, profile->m_iItem[i]);
    for (int r = 0; r < BoardView::kSize; ++r)
        for (int c = 0; c < BoardView::kSize; ++c) {
            const platform::Sprite* mark = layer.getWaterMark(r, c);
            view.water[r][c] = data->m_iBlisters[r][c] == 1 && mark && mark->isVisible();
        }
    return view;
}

// A finger down and up at once, as the touch layer and the buttons above the board meet it.
class Finger {
public:
    void tap(const platform::Vec2& point) {
        platform::EventDispatcher& input = platform::Director::getInstance().getEventDispatcher();
        input.dispatchTouches(platform::TouchPhase::Began, {{m_id, point}});
        input.dispatchTouches(platform::TouchPhase::Ended, {{m_id, point}});
        ++m_id;
    }
    void tap(const platform::Node* button) {
        const platform::Size& size = button->getContentSize();
        tap(button->convertToWorldSpace(platform::Vec2(size.width / 2, size.height / 2)));
    }

private:
    int m_id = 0;
};

// An item used as a player uses it: its button on the bar, for the colour change the colour on
// the panel that opens, then the cell (none for the reshuffle). True when the item was spent.
bool useItem(EItemLayer& layer, const Move& move, Finger& finger) {
    const int item = move.item;
    platform::Button* button = item >= 0 && item < kPlayerItemCount ? layer.getItemButton(item) : nullptr;
    if (!button) return false;
    const int* counts = EManual::getInstance()->m_iItem;
    const int before = counts[item];
    finger.tap(button);
    if (item == Item_Colour) {
        platform::Button* colour =
            move.colour >= 1 && move.colour <= 6 ? layer.getColorButton(move.colour - 1) : nullptr;
        if (colour && layer.getColorPanel()->isVisible()) finger.tap(colour);
    }
    if (item != Item_Reshuffle && layer.getSelectItem() == item)
        finger.tap(board::cellCentre(move.column, move.row));
    // A tap the screen refused leaves the item selected: a plain tap must not spend it later.
    if (layer.getSelectItem() == item) finger.tap(button);
    return counts[item] < before;
}

}  // namespace

std::string preparePlays(const std::string& dataDir, const std::string& levelFile) {
    std::error_code error;
    if (!fs::is_directory(dataDir, error)) return "no data pack at '" + dataDir + "'";
    platform::FileUtils& files = platform::FileUtils::getInstance();
    files.setDataRoot(dataDir);
    files.setSearchPaths({});
    if (!levelFile.empty()) {
        // The level file goes into a folder of its own, first on the search paths; the pack
        // still gives the pictures.
        if (!fs::is_regular_file(levelFile, error)) return "no level file '" + levelFile + "'";
        std::string pattern = (fs::temp_directory_path() / "starfall-levels-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return "cannot make a temporary folder";
        s_searchDir = pattern;
        fs::create_directories(fs::path(s_searchDir) / "level", error);
        fs::copy_file(levelFile, fs::path(s_searchDir) / EGameData::kLevelFile,
                      fs::copy_options::overwrite_existing, error);
        if (error) return "cannot copy the level file '" + levelFile + "'";
        files.setSearchPaths({s_searchDir});
    }
    platform::Audio::set(nullptr);
    platform::Host::set(std::make_unique<QuietHost>());
    platform::KeyValueStore::getInstance().close();  // in memory: no profile is touched
    platform::Clock::setFake(kClockBase);
    freshDirector();
    UILoadingLayer::runResourceTick();
    return "";
}

void finishPlays() {
    if (s_searchDir.empty()) return;
    std::error_code ignored;
    fs::remove_all(s_searchDir, ignored);
    s_searchDir.clear();
}

PlayResult playLevel(int level, Player& player, uint64_t seed, const PlayOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    PlayResult result;
    result.level = level;
    result.seed = seed;
    player.reseed(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(level));

    freshDirector();
    // A fresh profile in memory: what an earlier play of the process saved (its score, gold,
    // the passed screen's records) is not this play's.
    platform::KeyValueStore::getInstance().close();
    const double start = kClockBase + static_cast<double>(seed % 10000) * kSecondsPerSeed + level * 1000.0;
    platform::Clock::setFake(start);
    srand48(static_cast<long>(seed));
    EGameData::getInstance()->init(level);
    // A record for the level keeps the new-player guide away: the players play the board.
    EManual* profile = EManual::getInstance();
    profile->m_mapLevelScore[level] = 0;
    profile->m_iLife = EManual::kMaxLife;
    for (int i = 0; i < kPlayerItemCount; ++i)
        profile->m_iItem[i] = options.itemKind < 0 || options.itemKind == i ? options.items : 0;

    platform::RefPtr<EGameScene> scene(EGameScene::create());
    platform::RefPtr<EItemLayer> layer;
    if (scene) {
        for (platform::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<EItemLayer*>(child)) layer = found;
    }
    if (!scene || !layer || !layer->getItemLogic()) {
        result.stuck = true;
        tearDown(scene, layer);
        return result;
    }
    platform::Director& director = platform::Director::getInstance();
    director.runWithScene(scene.get());

    const int stepsAtStart = EGameData::getInstance()->getStep();
    result.startSteps = stepsAtStart;
    const float dt = static_cast<float>(options.dt);
    long lastTapSecond = -1;
    Finger finger;
    bool metTargets = false;
    double busySince = 0;
    EGameData* data = EGameData::getInstance();
    for (;;) {
        platform::Clock::advance(dt);
        director.step(dt);
        const double elapsed = platform::Clock::now() - start;
        EItemLogic* rules = layer->getItemLogic();
        if (!metTargets && layer->getSuccessStarted()) {
            metTargets = true;
            result.stepsLeft = data->getStep();
        }
        if (layer->getSuccessShown()) {
            result.won = true;
            break;
        }
        if (layer->getFailPosted()) break;  // the extra-steps offer: a player gives up here
        if (elapsed > options.maxGameSeconds) {
            result.stuck = true;
            break;
        }
        if (layer->getFallingCount() == 0 || (rules && rules->getPause())) busySince = elapsed;
        const bool busy = layer->getFallingCount() > 0 && elapsed - busySince < kBusyPatience;
        if (elapsed < kOpeningSeconds || !rules || rules->getPause() || rules->getOpeningAnim() || busy ||
            metTargets || data->getStep() <= 0)
            continue;
        // The screen takes one tap per clock second.
        const long second = static_cast<long>(std::floor(platform::Clock::now()));
        if (second == lastTapSecond) continue;
        Move move = player.choose(viewOf(*layer, *rules));
        if (!move.valid()) continue;  // a dead board: the rules deal again
        lastTapSecond = second;
        if (move.item >= 0) {
            // A player picks an item on a board at rest: no piece falling, nothing of the last move
            // still to come (a later wave of a colour clear, its refill). An item that pauses the
            // rules (colour change, reshuffle) before such a refill makes the screen take it for
            // the end bonus's, which then spends every step left.
            if (layer->getFallingCount() > 0 || layer->getNumberOfRunningActions() > 0) continue;
            if (useItem(*layer, move, finger)) ++result.itemUses[move.item];
            continue;
        }
        const int stepsBefore = data->getRunSteps();
        finger.tap(board::cellCentre(move.column, move.row));
        if (data->getRunSteps() != stepsBefore) ++result.moves;
    }
    result.metTargets = metTargets;
    // Every step before the targets were met or the level was lost is a tap's; the end bonus
    // spends the rest.
    if (!result.stuck)
        result.untappedSteps =
            stepsAtStart - (metTargets ? result.stepsLeft : data->getStep()) - result.moves;
    result.score = data->getRunScore();
    result.stars = result.won ? starsFor(result.score) : 0;
    result.gameSeconds = platform::Clock::now() - start;
    tearDown(scene, layer);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

}  // namespace levelcheck
