// The falling counter follows the pieces really falling: a won level's end bonus waits for it to
// reach 0, so one piece that never lands keeps the passed screen from opening.
#include <algorithm>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "support/RecordingTarget.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"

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

// What a piece puts on the screen: each draw's box cut to the clips in force, united.
platform::Rect shownPart(EItemBase* piece, const EItemLayer& screen) {
    testing_support::RecordingTarget target;
    piece->visit(target, screen.getNodeToWorldTransform(), 255);
    std::vector<platform::Rect> clips;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& draw : target.draws) {
        if (draw.what == "pushClip") {
            clips.push_back(draw.clip);
            continue;
        }
        if (draw.what == "popClip") {
            if (!clips.empty()) clips.pop_back();
            continue;
        }
        const platform::Vec2 corners[] = {draw.quad.bl, draw.quad.br, draw.quad.tr, draw.quad.tl};
        float a0 = 1e9f, b0 = 1e9f, a1 = -1e9f, b1 = -1e9f;
        for (const auto& c : corners) {
            a0 = std::min(a0, c.x), b0 = std::min(b0, c.y), a1 = std::max(a1, c.x), b1 = std::max(b1, c.y);
        }
        for (const auto& clip : clips) {
            a0 = std::max(a0, clip.getMinX()), b0 = std::max(b0, clip.getMinY());
            a1 = std::min(a1, clip.getMaxX()), b1 = std::min(b1, clip.getMaxY());
        }
        if (a1 <= a0 || b1 <= b0) continue;
        x0 = std::min(x0, a0), y0 = std::min(y0, b0), x1 = std::max(x1, a1), y1 = std::max(y1, b1);
    }
    return x1 <= x0 ? platform::Rect() : platform::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The pieces of the opening and of a refill start above the window and fall through the top
// bar: what they draw stays inside the board, so they enter at its top edge.
TEST_F(EItemLayerFallingTest, FallingPiecesAreSeenOnlyInsideTheBoard) {
    EItemLayer& screen = openLevel(BoardLayout().set(4, 4, 1).set(4, 5, 1).rows(), kPlaying, kNoGuideLevel);
    const platform::Rect board = board::boardRect(screen::windowHeight());
    int seenAboveTheBoard = 0;
    auto checkFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            stepFrames(1);
            for (EItemBase* piece : testing_support::childrenOf<EItemBase>(&screen)) {
                // Pieces at rest (which pulse as hints) are inside the board anyway.
                if (piece->getPosition() == piece->getEItemBaseLogic()->getTargetPosition()) continue;
                if (piece->getPositionY() > board.getMaxY()) ++seenAboveTheBoard;
                const platform::Rect shown = shownPart(piece, screen);
                if (shown.size.width <= 0) continue;
                EXPECT_TRUE(shown.getMinY() >= board.getMinY() - 0.01f &&
                            shown.getMaxY() <= board.getMaxY() + 0.01f)
                    << "a piece at y " << piece->getPositionY() << " shows from y " << shown.getMinY()
                    << " to " << shown.getMaxY() << ", the board from " << board.getMinY() << " to "
                    << board.getMaxY();
            }
        }
    };
    checkFrames(60);  // the opening drops the rows from above the window
    skipOpening();
    tapCell(4, 5);
    checkFrames(90);  // the two new pieces of the refill
    EXPECT_GT(seenAboveTheBoard, 0) << "no piece was seen above the board: nothing was checked";
}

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
