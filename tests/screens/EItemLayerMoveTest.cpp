// The animation of a move on the level screen: when pieces vanish, hit the monster and fall
// again, praise for big refills, food leaving the board, prop effects and bucket combinations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Notices.h"
#include "data/EGameData.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "screens/EItemLayerMoveHelpers.h"

namespace {

using move_test::BoardLayout;
using move_test::isPropAt;
using move_test::kindAt;
using move_test::vanished;
using move_test::withOpenTarget;
using platform::Vec2;
using testing_support::Cells;

class MoveAnimationTest : public move_test::MoveTest {
protected:
    // The pieces of the given cells, kept alive after they leave the board.
    EItemList piecesAt(const Cells& cells) {
        EItemList pieces;
        for (const auto& [column, row] : cells) pieces.emplace_back(logic().getItem(column, row));
        return pieces;
    }
    static std::vector<const EItemBase*> piecesOf(const EItemList& list) {
        std::vector<const EItemBase*> pieces;
        for (const auto& item : list) pieces.push_back(item.get());
        return pieces;
    }
    int hitsInFlight() {
        int hits = 0;
        for (platform::Sprite* hit : move_test::spritesShowing(&layer(), "MonsterHit.png"))
            if (hit->getLocalZOrder() == 11000) ++hits;
        return hits;
    }
};

TEST_F(MoveAnimationTest, APlainMoveVanishesHitsRefillsAndChecksTheEndOnTime) {
    play(BoardLayout().set({{4, 4}, {5, 4}, {6, 4}}, 1),
         withOpenTarget({{"MaxStep", "1"}, {"monster", "5000"}}));
    EItemList pieces = piecesAt({{4, 4}, {5, 4}, {6, 4}});
    double tapped = platform::Clock::now();
    tapCell(4, 4);

    // Piece k (from 1) vanishes 0.05·k s after the tap, its hit leaves 0.3 s after that.
    for (int k = 1; k <= 3; ++k) {
        stepUntil(tapped, 0.05 * k - 0.005);
        EXPECT_FALSE(vanished(pieces[k - 1].get())) << k;
        stepUntil(tapped, 0.05 * k + 0.005);
        EXPECT_TRUE(vanished(pieces[k - 1].get())) << k;
    }
    stepUntil(tapped, 0.345);
    EXPECT_EQ(hitsInFlight(), 0);
    EXPECT_EQ(layer().getFallingCount(), 0);
    // The refill comes 0.05·3 + 0.2 s after the tap, with the first hit.
    stepUntil(tapped, 0.355);
    EXPECT_EQ(hitsInFlight(), 1);
    EXPECT_GT(layer().getFallingCount(), 0);
    stepUntil(tapped, 0.455);
    EXPECT_EQ(hitsInFlight(), 3);
    EXPECT_FLOAT_EQ(layer().getHitTime(), 0.15f);

    // No step left: the end check one second after the refill announces the failure.
    stepUntil(tapped, 1.345);
    EXPECT_FALSE(layer().getFailPosted());
    stepUntil(tapped, 1.36);
    EXPECT_TRUE(layer().getFailPosted());
}

TEST_F(MoveAnimationTest, PraiseFollowsTheNumberOfNewPieces) {
    struct Case {
        Cells group;  // colour 1, tapped at its first cell; the group leaves a prop there
        std::string praise;
        bool cheer;
    };
    Cells seven, eight, fourteen;
    for (int c = 0; c < 7; ++c) seven.push_back({c, 4});
    for (int c = 0; c < 8; ++c) eight.push_back({c, 4});
    for (int c = 0; c < 7; ++c) fourteen.insert(fourteen.end(), {{c, 4}, {c, 5}});
    const Case cases[] = {
        {seven, "", false},                   // 6 new pieces beside the column prop
        {eight, "goodScore_1.png", false},    // 7 beside the bomb
        {fourteen, "goodScore_4.png", true},  // 13 beside the bucket: smoke, the mascot cheers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.size());
        play(BoardLayout().set(c.group, 1));
        audio().clear();
        double tapped = platform::Clock::now();
        tapCell(c.group.front().first, c.group.front().second);
        stepUntil(tapped, 0.05 * c.group.size() + 0.2 + 0.1);
        ASSERT_GT(layer().getFallingCount(), 0);
        for (int level = 1; level <= 5; ++level) {
            std::string picture = "goodScore_" + std::to_string(level) + ".png";
            int expected = picture == c.praise ? 1 : 0;
            EXPECT_EQ(move_test::spritesShowing(&layer(), picture).size(), static_cast<size_t>(expected))
                << picture;
            EXPECT_EQ(audio().countFile("playEffect", "surprise_" + std::to_string(level) + ".mp3"),
                      expected);
        }
        EXPECT_EQ(move_test::spritesShowing(&layer(), "yanwu.png").size(), c.cheer ? 1u : 0u);
        ASSERT_NE(layer().getMascot(), nullptr);
        EXPECT_EQ(layer().getMascot()->getPictureName() == "tumbi4.png", c.cheer);
        TearDown();
        SetUp();
    }
}

TEST_F(MoveAnimationTest, FoodThatReachesTheBottomRowLeavesTheBoardAndBringsARefill) {
    play(BoardLayout().set(4, 6, 2002).set({{4, 7}, {4, 8}}, 1), withOpenTarget({{"foodNum0", "2"}}));
    platform::RefPtr<EItemBase> food(logic().getItem(4, 6));
    tapCell(4, 8);

    // Step until the food has landed and left the grid.
    double tapped = platform::Clock::now();
    auto flyingCopy = [this] {
        for (platform::Sprite* copy : move_test::spritesShowing(&layer(), "item_star_2002_0.png"))
            if (copy->getLocalZOrder() == 10008) return copy;
        return static_cast<platform::Sprite*>(nullptr);
    };
    while (logic().getItem(4, 8) != nullptr || !flyingCopy()) {
        ASSERT_LT(platform::Clock::now() - tapped, 2.0) << "the food never left the board";
        stepFrames(1, move_test::kFineDt);
    }
    double landed = platform::Clock::now();
    EXPECT_FLOAT_EQ(flyingCopy()->getScale(), 0.8f);
    EXPECT_EQ(food->getEItemBaseLogic()->getTilePosition(), Vec2(4, 8));
    EXPECT_EQ(EGameData::getInstance()->m_mapTarget[2002], 1);
    EXPECT_FLOAT_EQ(logic().getEndDelay(), 1.0f);

    // The cell stays empty until the new refill 1.4 s after the landing.
    stepUntil(landed, 1.39);
    EXPECT_EQ(logic().getItem(4, 8), nullptr);
    EXPECT_EQ(layer().getFallingCount(), 0);
    stepUntil(landed, 1.41);
    EXPECT_GT(layer().getFallingCount(), 0);
    EXPECT_NE(logic().getItem(4, 8), nullptr);
}

// Prop effects by what was tapped: line beams (mirrored for a row, turned for a column),
// blasts, the shake, and the step between the vanishing pieces.
TEST_F(MoveAnimationTest, PropsFireTheirEffectsAndSetTheVanishingStep) {
    struct Case {
        const char* name;
        int tapped, neighbour;  // level codes at (4, 4) and (5, 4); 0: an ordinary piece
        int rowBeams, columnBeams, blasts;
        float blastScale;
        bool shakes;
        float step;
    };
    const Case cases[] = {
        {"row and column", 10001, 10002, 1, 1, 0, 0, false, 0.04f},
        {"column and row", 10002, 10001, 1, 1, 0, 0, false, 0.04f},
        {"bomb and row", 10003, 10001, 3, 3, 0, 0, true, 0.01f},
        {"bomb and bomb", 10003, 10003, 0, 0, 1, 2.1f, true, 0.015f},
        {"row alone", 10001, 0, 1, 0, 0, 0, false, 0.05f},
        {"column alone", 10002, 0, 0, 1, 0, 0, false, 0.05f},
        {"bomb alone", 10003, 0, 0, 0, 1, 1.3f, true, 0.05f},
        {"bucket and bucket", 10004, 10005, 0, 0, 0, 0, false, 0.05f},  // the whole board goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardLayout layout;
        layout.set(4, 4, c.tapped).set(1, 8, 1).set(2, 8, 1);  // a group keeps the board alive
        if (c.neighbour) layout.set(5, 4, c.neighbour);
        play(layout);
        audio().clear();
        platform::RefPtr<EItemBase> first(logic().getItem(4, 4));
        const Vec2 at = first->getPosition();
        double tapped = platform::Clock::now();
        tapCell(4, 4);
        stepFrames(1, move_test::kFineDt);

        int rowBeams = 0, columnBeams = 0;
        for (platform::Armature* beam : move_test::armaturesNamed(&layer(), "henshu1")) {
            EXPECT_EQ(beam->getLocalZOrder(), 11000);
            EXPECT_TRUE(beam->isVisible());
            Vec2 offset = beam->getPosition() - at;
            if (beam->getRotationSkewY() == 180 && beam->getRotationSkewX() == 0) {
                ++rowBeams;
                EXPECT_EQ(offset.x, 0);
                EXPECT_TRUE(offset.y == 0 || offset.y == 65 || offset.y == -65) << offset.y;
            } else if (beam->getRotation() == 90 && beam->getRotationSkewY() == 90) {
                ++columnBeams;
                EXPECT_EQ(offset.y, 0);
                EXPECT_TRUE(offset.x == 0 || offset.x == 65 || offset.x == -65) << offset.x;
            }
        }
        EXPECT_EQ(rowBeams, c.rowBeams);
        EXPECT_EQ(columnBeams, c.columnBeams);
        auto blasts = move_test::armaturesNamed(&layer(), "zadan1");
        ASSERT_EQ(blasts.size(), static_cast<size_t>(c.blasts));
        for (platform::Armature* blast : blasts) {
            EXPECT_FLOAT_EQ(blast->getScale(), c.blastScale);
            EXPECT_EQ(blast->getLocalZOrder(), 10001);
        }
        EXPECT_EQ(audio().countFile("playEffect", "propClear_hengshu.mp3"), c.rowBeams + c.columnBeams);
        EXPECT_EQ(audio().countFile("playEffect", "propClear_boom.mp3"), c.blasts);

        // The tapped prop goes first, one step after the tap.
        stepUntil(tapped, c.step - move_test::kFineDt);
        EXPECT_FALSE(vanished(first.get()));
        stepUntil(tapped, c.step + move_test::kFineDt);
        EXPECT_TRUE(vanished(first.get()));

        bool moved = false;
        while (platform::Clock::now() - tapped < 0.45) {
            stepFrames(1, move_test::kFineDt);
            moved = moved || layer().getPosition() != Vec2(0, 0);
        }
        EXPECT_EQ(moved, c.shakes);
        stepSeconds(1.0f);
        EXPECT_EQ(layer().getPosition(), Vec2(0, 0)) << "the layer is back in place after its shakes";
        TearDown();
        SetUp();
    }
}

// A bucket next to a bomb: the bomb flies in, the bucket spins, every piece of its colour
// gets a spark 0.2 s after the previous and turns into a bomb; the bombs then fire 0.6 s
// apart, and the rules stay paused until the last has fired.
TEST_F(MoveAnimationTest, ABucketCombinationConvertsItsColourAndFiresTheNewPropsInTurn) {
    const Cells targets = {{0, 0}, {0, 8}, {8, 0}};  // the rules' order: column by column
    play(BoardLayout().set(4, 4, 10004).set(5, 4, 10003).set(targets, 1).set({{2, 8}, {3, 8}}, 2));
    platform::RefPtr<EItemBase> bucket(logic().getItem(4, 4));
    platform::RefPtr<EItemBase> bomb(logic().getItem(5, 4));
    waitForNextSecond();
    double tapped = platform::Clock::now();
    tapCell(5, 4);

    EXPECT_TRUE(logic().getPause());
    ASSERT_EQ(layer().getTongs().size(), 1u);
    EXPECT_EQ(layer().getTongs()[0].get(), bucket.get());
    EXPECT_EQ(layer().getTongTargets(0).size(), 3u);
    EXPECT_EQ(move_test::spritesShowing(&layer(), "MonsterHit.png").size(), 3u);

    stepUntil(tapped, 0.51);
    EXPECT_EQ(bomb->getParent(), nullptr) << "the bomb flew into the bucket";
    EXPECT_FLOAT_EQ(bucket->getScale(), 1.3f);
    EXPECT_EQ(bucket->getRotation(), 0);
    stepUntil(tapped, 0.9);
    EXPECT_NE(bucket->getRotation(), 0) << "the bucket spins";

    for (size_t i = 0; i < targets.size(); ++i) {
        const auto [column, row] = targets[i];
        stepUntil(tapped, 1.0 + 0.2 * i - 0.005);
        EXPECT_FALSE(isPropAt(logic(), column, row)) << i;
        stepUntil(tapped, 1.0 + 0.2 * i + 0.005);
        EXPECT_TRUE(isPropAt(logic(), column, row)) << i;
        EXPECT_EQ(kindAt(logic(), column, row), Prop_Bomb) << i;
        EXPECT_TRUE(logic().getPause());
    }
    stepUntil(tapped, 1.45);
    float spinAtRest = bucket->getRotation();

    // The new bombs fire 0.5 s after the last conversion, then every 0.6 s.
    for (size_t i = 0; i < targets.size(); ++i) {
        const auto [column, row] = targets[i];
        stepUntil(tapped, 1.9 + 0.6 * i - 0.005);
        EXPECT_TRUE(isPropAt(logic(), column, row)) << i;
        EXPECT_TRUE(logic().getPause());
        stepUntil(tapped, 1.9 + 0.6 * i + 0.005);
        EXPECT_FALSE(isPropAt(logic(), column, row)) << i;
    }
    EXPECT_EQ(bucket->getRotation(), spinAtRest) << "the bucket stopped with the last spark";

    stepUntil(tapped, 3.695);
    EXPECT_TRUE(logic().getPause());
    stepUntil(tapped, 3.705);
    EXPECT_FALSE(logic().getPause());
    EXPECT_EQ(bucket->getParent(), nullptr);
    EXPECT_EQ(layer().getFallingCount(), 0);
    stepUntil(tapped, 4.21);
    EXPECT_GT(layer().getFallingCount(), 0) << "the refill 0.5 s after the last bomb";
}

// A bucket reached by a bomb's square, not tapped beside it, is no combination: the bomb
// blasts as always, the bucket clears its colour in the chain, and play goes on.
TEST_F(MoveAnimationTest, ABucketCaughtInABlastIsNoCombination) {
    play(BoardLayout().set(4, 4, 10003).set(3, 3, 10004).set({{0, 8}, {8, 8}}, 1).set({{2, 8}, {3, 8}}, 2));
    platform::RefPtr<EItemBase> bucket(logic().getItem(3, 3));
    double tapped = platform::Clock::now();
    tapCell(4, 4);
    EXPECT_FALSE(logic().getPause());
    EXPECT_TRUE(layer().getTongs().empty());
    auto blasts = move_test::armaturesNamed(&layer(), "zadan1");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_FLOAT_EQ(blasts[0]->getScale(), 1.3f);
    stepUntil(tapped, 0.1 + 0.0025);
    EXPECT_TRUE(vanished(bucket.get())) << "second in the list, 0.05 s after the bomb";
    stepSeconds(2.0f);
    EXPECT_FALSE(logic().getPause());
    EXPECT_EQ(layer().getFallingCount(), 0);
    EXPECT_NE(logic().getItem(0, 8), nullptr);
    EXPECT_EQ(kindAt(logic(), 3, 3) == Prop_Tong1 && isPropAt(logic(), 3, 3), false);
}

// Buckets keep their index for the whole level; the twelfth must not take the first one's
// list. Buckets of colour 1 find nothing to convert (the level never draws colour 1).
TEST_F(MoveAnimationTest, EveryBucketOfALevelKeepsItsOwnTargets) {
    BoardLayout layout;
    layout.set({{0, 8}, {8, 8}}, 2).set({{0, 0}, {8, 0}}, 3).set({{4, 8}, {4, 7}}, 4);
    play(layout, withOpenTarget({{"Probabily", "0,0,0,34,33,33"}}));

    EItemList firstTargets, lastTargets;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        const int colour = k == 0 ? 2 : k == 11 ? 3 : 1;
        const std::pair<int, int> props[] = {{4, Prop_Tong1 + colour - 1}, {5, Prop_Bomb}};
        for (const auto& [column, kind] : props) {
            platform::RefPtr<EItemBase> old(logic().getItem(column, 4));
            if (old) {
                logic().removeFromArray(old.get());
                old->removeFromParent();
            }
            logic().createPointProp(column, 4, kind);
        }
        if (k == 11) {
            for (int column = 0; column < 9; ++column)
                for (int row = 0; row < 9; ++row)
                    if (kindAt(logic(), column, row) == 3 && !isPropAt(logic(), column, row))
                        lastTargets.emplace_back(logic().getItem(column, row));
            ASSERT_EQ(lastTargets.size(), 2u);
        }
        waitForNextSecond();
        tapCell(5, 4);
        ASSERT_EQ(layer().getTongs().size(), static_cast<size_t>(k + 1));
        if (k == 0) firstTargets = layer().getTongTargets(0);
        stepSeconds(4.5f);
        ASSERT_FALSE(logic().getPause()) << "the combination never ended";
    }
    ASSERT_EQ(firstTargets.size(), 2u);
    EXPECT_EQ(piecesOf(layer().getTongTargets(0)), piecesOf(firstTargets));
    EXPECT_EQ(piecesOf(layer().getTongTargets(11)), piecesOf(lastTargets));
    for (const auto& piece : lastTargets) EXPECT_EQ(piece->getParent(), nullptr) << "converted";
    for (int k = 1; k < 11; ++k) EXPECT_TRUE(layer().getTongTargets(k).empty()) << k;
}

}  // namespace
