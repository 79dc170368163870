#pragma once
// What the move tests of the level screen look at: the pictures and animations the screen
// adds to itself, pieces by cell, and time stepped finely enough to see a 0.01 s step.
#include <cmath>
#include <string>
#include <vector>

#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemLogic.h"
#include "level/EItemLayer.h"
#include "platform/base/Clock.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Sprite.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

namespace move_test {

using testing_support::BoardLayout;

// Fine steps: every delay of a move is a multiple of 0.005 s.
constexpr float kFineDt = 0.0025f;

// A level needs a target left, or the rules call it passed on the first frame. Ice is never
// on these boards, so its target stays.
inline testing_support::LevelKeys withOpenTarget(testing_support::LevelKeys keys = {}) {
    keys.emplace("ice", "9");
    return keys;
}

// The layer's direct children showing `picture`.
inline std::vector<platform::Sprite*> spritesShowing(platform::Node* parent, const std::string& picture) {
    std::vector<platform::Sprite*> found;
    for (platform::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<platform::Sprite*>(child);
        if (sprite && sprite->getPictureName() == picture) found.push_back(sprite);
    }
    return found;
}

inline std::vector<platform::Armature*> armaturesNamed(platform::Node* parent, const std::string& name) {
    std::vector<platform::Armature*> found;
    for (platform::Node* child : parent->getChildren()) {
        auto* armature = dynamic_cast<platform::Armature*>(child);
        if (armature && armature->getArmatureName() == name) found.push_back(armature);
    }
    return found;
}

// The piece has started its vanishing burst (its picture is gone).
inline bool vanished(const EItemBase* piece) { return !piece->getPicture()->isVisible(); }

inline int kindAt(EItemLogic& logic, int column, int row) {
    EItemBase* item = logic.getItem(column, row);
    return item ? item->getKind() : -1;
}

inline bool isPropAt(EItemLogic& logic, int column, int row) {
    EItemBase* item = logic.getItem(column, row);
    return item && item->getEItemBaseLogic()->getType() == ItemType_Prop;
}

class MoveTest : public testing_support::LevelSceneTest {
protected:
    // A level without a new-player guide, whose tap catcher would take the taps.
    static constexpr int kPlainLevel = 3;

    // Opens the level and plays through its opening.
    EItemLayer& play(const BoardLayout& layout, const testing_support::LevelKeys& keys = withOpenTarget()) {
        EItemLayer& screen = openLevel(layout.rows(), keys, kPlainLevel);
        skipOpening();
        return screen;
    }
    // Steps in fine steps until `seconds` have passed since `since` (a Clock::now() reading).
    void stepUntil(double since, double seconds) {
        while (platform::Clock::now() - since < seconds - 1e-6) stepFrames(1, kFineDt);
    }
    // Steps until the wall clock is `fraction` into a second, so that a move tapped now and
    // whatever follows it within (1 − fraction) s share one clock second, or not.
    void waitForSecondFraction(double fraction) {
        while (true) {
            double now = platform::Clock::now();
            if (now - std::floor(now) >= fraction) return;
            stepFrames(1, kFineDt);
        }
    }
    // Steps until the next clock second begins.
    void waitForNextSecond() {
        long second = platform::Clock::seconds();
        while (platform::Clock::seconds() == second) stepFrames(1, kFineDt);
    }
};

}  // namespace move_test
