// The falling counter follows the pieces really falling: a won level's end bonus waits for it to
// reach 0, so one piece that never lands keeps the passed screen from opening.
#include <vector>

#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"

namespace {

using testing_support::BoardLayout;

constexpr int kNoGuideLevel = 3;
const testing_support::LevelKeys kPlaying = {{"DelElement", "99"}};

std::vector<EItemBase*> fallingPieces(const EItemLayer& screen) {
    std::vector<EItemBase*> found;
    for (platform::Node* child : screen.getChildren()) {
        auto* piece = dynamic_cast<EItemBase*>(child);
        if (piece && piece->getEItemBaseLogic()->getLocked() && piece->getNumberOfRunningActions() > 0)
            found.push_back(piece);
    }
    return found;
}

class EItemLayerFallingTest : public testing_support::LevelSceneTest {};

// A piece that leaves its fall early: taken off the board, or its fall stopped by a clear.
TEST_F(EItemLayerFallingTest, APieceThatNeverLandsStopsCounting) {
    const struct {
        const char* name;
        void (*leave)(EItemBase*);
    } cases[] = {
        {"removed", [](EItemBase* piece) { piece->removeFromParent(); }},
        {"stopped", [](EItemBase* piece) { piece->stopAllActions(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EItemLayer& screen =
            openLevel(BoardLayout().set(4, 4, 1).set(4, 5, 1).rows(), kPlaying, kNoGuideLevel);
        skipOpening();
        tapCell(4, 5);
        std::vector<EItemBase*> falling;
        for (int frame = 0; frame < 120 && falling.empty(); ++frame) {
            stepFrames(1);
            falling = fallingPieces(screen);
        }
        ASSERT_FALSE(falling.empty());
        ASSERT_GT(screen.getFallingCount(), 0);
        c.leave(falling.front());
        stepSeconds(3);
        EXPECT_EQ(screen.getFallingCount(), 0);
    }
}

}  // namespace
