#include "support/game/LevelSceneTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "board/BoardGeometry.h"
#include "level/EGameScene.h"
#include "level/EItemLayer.h"
#include "meta/UILoadingLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/base/Clock.h"
#include "support/game/StopGame.h"

namespace testing_support {

namespace {

// Past the 4.9 s at which the new-player guide appears on the levels that have one.
constexpr double kOpeningSeconds = 5.1;

}  // namespace

void LevelSceneTest::SetUp() { TestLevelFixture::SetUp(); }

void LevelSceneTest::TearDown() {
    // The scene goes first, while the director and the singletons its layers reach still
    // exist; then every game singleton, so the next test starts from a fresh process state.
    m_layer.reset();
    m_scene.reset();
    stopGameAndForgetAssets();
    TestLevelFixture::TearDown();
}

void LevelSceneTest::loadSharedAssets() { UILoadingLayer::runResourceTick(); }

EItemLayer& LevelSceneTest::openLevel(const LevelRows& rows, const LevelKeys& keys, int level) {
    loadLevel(rows, keys, level);
    loadSharedAssets();
    m_openedAt = platform::Clock::now();
    m_scene = EGameScene::create();
    // Forgets the screen of an earlier openLevel(), so if this scene fails to build, layer()
    // reports it instead of returning the old screen.
    m_layer.reset();
    if (m_scene) {
        for (platform::Node* child : m_scene->getChildren()) {
            if (auto* found = dynamic_cast<EItemLayer*>(child)) m_layer = found;
        }
        platform::Director::getInstance().runWithScene(m_scene.get());
    }
    stepFrames(1);
    return layer();
}

EItemLayer& LevelSceneTest::layer() {
    if (!m_layer) {
        // A reference has to be returned and there is none to give, so the failure is recorded and
        // the whole test process ends.
        ADD_FAILURE() << "no level screen: openLevel first (or the level scene failed to build)";
        std::abort();
    }
    return *m_layer;
}

EItemLogic& LevelSceneTest::logic() {
    EItemLogic* rules = layer().getItemLogic();
    if (!rules) {
        ADD_FAILURE() << "the level screen has no rules";
        std::abort();
    }
    return *rules;
}

double LevelSceneTest::secondsSinceOpen() const { return platform::Clock::now() - m_openedAt; }

void LevelSceneTest::skipOpening() {
    while (secondsSinceOpen() < kOpeningSeconds) stepFrames(1);
}

void LevelSceneTest::tapPoint(const platform::Vec2& point) {
    platform::EventDispatcher& input = platform::Director::getInstance().getEventDispatcher();
    // Both phases of one tap carry the same id, and the next tap gets a new one, so separate taps
    // are never taken for one finger.
    int id = m_nextTouchId++;
    input.dispatchTouches(platform::TouchPhase::Began, {{id, point}});
    input.dispatchTouches(platform::TouchPhase::Ended, {{id, point}});
}

void LevelSceneTest::tapCell(int column, int row) { tapPoint(board::cellCentre(column, row)); }

platform::Vec2 LevelSceneTest::centreOf(const platform::Node* node) {
    // Half the content size is the centre in the node's own space: (50, 20) for a node of 100 by
    // 40. The conversion then takes it to world points.
    const platform::Size& size = node->getContentSize();
    return node->convertToWorldSpace(platform::Vec2(size.width / 2, size.height / 2));
}

void LevelSceneTest::tapNode(platform::Node* button) {
    if (!button) {
        // Unlike layer(), this records the failure and lets the test go on without a tap.
        ADD_FAILURE() << "tapNode: no button";
        return;
    }
    tapPoint(centreOf(button));
}

}  // namespace testing_support
