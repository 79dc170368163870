/*
 * Follows touches from the event dispatcher through the running level scene to the touch notice.
 * The fixture listens for that notice and collects the locations in m_touched, which the tests
 * compare with what they dispatched. The level scene must be running for a touch to arrive, so
 * SetUp starts it and steps a frame first.
 */
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "base/Notices.h"
#include "level/EGameScene.h"
#include "level/ETouchLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "support/PlatformTest.h"

namespace {

using platform::TouchPhase;
using platform::TouchPoint;
using platform::Vec2;

class TouchLayerTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        platform::NotificationCenter::getInstance().addObserver(
            this, notice::kTouch, [this](platform::Ref* object) {
                auto* touch = dynamic_cast<platform::Touch*>(object);
                // A failed assertion leaves just this callback, before the null pointer is used;
                // the test itself goes on and is marked failed.
                ASSERT_NE(touch, nullptr);
                m_touched.push_back(touch->getLocation());
            });
        platform::Director::getInstance().runWithScene(EGameScene::create());
        stepFrames(1);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        destroyGameSingletons();
    }
    void dispatch(TouchPhase phase, const std::vector<TouchPoint>& touches) {
        platform::Director::getInstance().getEventDispatcher().dispatchTouches(phase, touches);
    }
    std::vector<Vec2> m_touched;
};

TEST_F(TouchLayerTest, TwoFingersInOneEventPostTwoTouchesFirstFingerFirst) {
    dispatch(TouchPhase::Began, {{0, Vec2(100, 200)}, {1, Vec2(500, 700)}});
    EXPECT_EQ(m_touched, (std::vector<Vec2>{Vec2(100, 200), Vec2(500, 700)}));
}

TEST_F(TouchLayerTest, FingersThatMoveLiftOrAreCancelledPostNothing) {
    const TouchPhase later[] = {TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled};
    for (TouchPhase phase : later) {
        dispatch(TouchPhase::Began, {{3, Vec2(320, 400)}});
        // The first contact posts a touch of its own, which is dropped so that only the later
        // phase is judged.
        m_touched.clear();
        if (phase != TouchPhase::Moved) {
            dispatch(phase, {{3, Vec2(320, 400)}});
        } else {
            dispatch(phase, {{3, Vec2(340, 420)}});
            // A moved finger is still down, so it is lifted before the next round puts finger 3
            // down again. The lift is covered by the same check.
            dispatch(TouchPhase::Ended, {{3, Vec2(340, 420)}});
        }
        EXPECT_TRUE(m_touched.empty()) << static_cast<int>(phase);
    }
}

TEST_F(TouchLayerTest, TouchesStopReachingTheBoardWhenTheLevelSceneIsGone) {
    platform::Director::getInstance().replaceScene(platform::Scene::create());
    // The replacement needs this frame; until then the level scene would still be there to receive
    // the touch.
    stepFrames(1);
    dispatch(TouchPhase::Began, {{0, Vec2(100, 200)}});
    EXPECT_TRUE(m_touched.empty());
}

}  // namespace
