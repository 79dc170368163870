#pragma once
// The level scene as a player meets it: a test level written to disk, the shared atlases and
// animations loaded, EGameScene running with the director, touches injected through the
// event dispatcher (so the touch layer and the buttons above the board see them as they see
// a finger) and time advanced with the fake clock.
//
//   EItemLayer& screen = openLevel(BoardLayout().set(4, 4, 1).set(5, 4, 1).rows(),
//                                  {{"DelElement", "99"}}, 3);
//   skipOpening();              // board filled, loading overlay and target popup gone
//   tapCell(4, 4);
//   stepSeconds(2);
//
// A level whose targets are all met is won on its first frame (the rules pause for the end
// bonus), and the test level's defaults have no targets: a test that plays gives one, such
// as {"DelElement", "99"}. Levels 0, 1, 2, 4, 5 and 9 show the new-player guide 4.9 s after
// opening (until the profile has a score for them), and the guide takes every tap it does
// not expect: plain play wants another level number, such as 3.
//
// The fixture keeps its own reference to the level screen, so layer() stays valid after the
// scene was replaced (the screen is then off stage: no observers, no ticks).
#include "board/EItemLogic.h"
#include "level/EGameScene.h"
#include "level/EItemLayer.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "support/game/TestLevel.h"

namespace platform {
class Node;
}

namespace testing_support {

class LevelSceneTest : public TestLevelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the level (as loadLevel does), loads the shared assets, creates EGameScene, runs
    // it with the director and steps one frame. Returns the scene's level screen.
    EItemLayer& openLevel(const LevelRows& rows, const LevelKeys& keys = {}, int level = 0);
    EItemLayer& layer();
    EItemLogic& logic();
    EGameScene* scene() const { return m_scene.get(); }

    // Steps until the opening is over: the board filled, the loading overlay removed and the
    // level-target popup closed again (5.1 s of game time after the scene was created).
    void skipOpening();
    // Game time since openLevel created the scene.
    double secondsSinceOpen() const;

    // A finger down and up at once, through the event dispatcher: buttons get their chance
    // first, unclaimed touches reach the touch layer, which posts "Notice_EItemLayer_Touch".
    void tapCell(int column, int row);
    void tapPoint(const platform::Vec2& point);
    // Down and up on the centre of a node (a button) in world points.
    void tapNode(platform::Node* button);
    // The world point of a node's centre.
    static platform::Vec2 centreOf(const platform::Node* node);

    // The atlases and animations every screen takes from the caches.
    static void loadSharedAssets();

private:
    platform::RefPtr<EGameScene> m_scene;
    platform::RefPtr<EItemLayer> m_layer;
    double m_openedAt = 0;
    int m_nextTouchId = 0;
};

}  // namespace testing_support
