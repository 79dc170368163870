/*
 * Puts star and prop pieces on a running scene, lets frames or seconds pass and checks what the
 * player would see: picture, flowers, hint shimmer, glow, burst and departure from the board. A
 * kind or mark set on a living piece shows at the next timed refresh, so tests set the value and
 * step a quarter of a second before looking. Hints arrive as notices, which a piece hears while it
 * is in the scene. The scene owns the pieces, so a test that inspects one after it has left takes
 * a reference of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "GameSingletons.h"
#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "board/EItemBaseLogic.h"
#include "board/EItemProp.h"
#include "board/EItemPropLogic.h"
#include "board/EItemStar.h"
#include "board/EItemStarLogic.h"
#include "data/ESound.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Log.h"
#include "platform/scene/Scene.h"
#include "support/PlatformTest.h"

using platform::NotificationCenter;
using platform::Vec2;

namespace {

// Items on the running scene, as the level screen holds them.
class Items : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene = platform::Scene::create();
        platform::Director::getInstance().runWithScene(scene);
        // One frame lets the scene become the running one, so that pieces added later enter it at
        // once and start listening.
        stepFrames(1);
    }
    void TearDown() override {
        // The game's objects go before the platform fixture closes, since they can still be
        // registered with platform services such as the notification centre.
        destroyGameSingletons();
        PlatformTest::TearDown();
    }
    // The scene owns the star returned. The pointer is good while the star is on the scene; a test
    // that lets it leave must retain it first.
    EItemStar* addStar(int kind) {
        EItemStar* star = EItemStar::create(kind);
        star->setPosition(320, 480);
        scene->addChild(star, board::kPieceZ);
        return star;
    }
    EItemProp* addProp(int kind) {
        EItemProp* prop = EItemProp::create(kind);
        prop->setPosition(320, 480);
        scene->addChild(prop, board::kPieceZ);
        return prop;
    }
    // Slightly more than one timed refresh of a piece.
    void oneRefresh() { stepSeconds(0.25f); }
    static const std::string& picture(EItemBase* item) { return item->getPicture()->getPictureName(); }

    platform::LogCapture quiet;  // missing pictures and animations of the bare test data
    // Not owned: the director keeps the running scene alive, so this has to be set again after the
    // director is reset.
    platform::Scene* scene = nullptr;
};

// The picture's name follows from the kind: 8 gives item_star_8_0.png, and 10002 gives the prop
// picture numbered by what exceeds 10000, item_prop_2.png. Ordinary stars are anchored at the
// middle of their lower edge, 33 below the piece's centre. Parts 1002 and 1004 show no picture of
// their own, because 1001 draws the whole fruit, but they carry the same delNum of 3.
TEST_F(Items, APiecesPictureFollowsItsKind) {
    struct Case {
        int kind;
        const char* picture;
        Vec2 anchor, position;
        int delNum;
    } const cases[] = {
        {0, "", {0.5f, 0.5f}, {0, 0}, -1},  // a hole shows nothing
        {1, "item_star_1_0.png", {0.5f, 0}, {0, -33}, -1},
        {8, "item_star_8_0.png", {0.5f, 0}, {0, -33}, -1},
        {2003, "item_star_2003_0.png", {0.5f, 0}, {0, -33}, -1},
        {1001, "item_star_1001_0.png", {0, 1}, {-33, 33}, 3},  // the whole fruit, from its corner
        {1002, "", {0.5f, 0.5f}, {0, 0}, 3},
        {1004, "", {0.5f, 0.5f}, {0, 0}, 3},
        {10002, "item_prop_2.png", {0.5f, 0.5f}, {0, 0}, -1},
    };
    for (const Case& c : cases) {
        EItemStar* star = addStar(c.kind);
        oneRefresh();  // the timed refresh keeps these pictures
        EXPECT_EQ(picture(star), c.picture) << c.kind;
        EXPECT_EQ(star->getPicture()->getAnchorPoint(), c.anchor) << c.kind;
        EXPECT_EQ(star->getPicture()->getPosition(), c.position) << c.kind;
        EXPECT_EQ(star->getDelNum(), c.delNum) << c.kind;
        // The two getType calls answer different questions: the base logic names the family, star
        // or prop, and the star logic gives the kind.
        EXPECT_EQ(star->getEItemBaseLogic()->getType(), ItemType_Star) << c.kind;
        EXPECT_EQ(star->getKind(), c.kind);
        EXPECT_EQ(star->getEItemStarLogic()->getType(), c.kind);
        EXPECT_EQ(star->getPicture()->getLocalZOrder(), EItemBase::kPictureZ);
    }
}

TEST_F(Items, TheFruitsFlowersGoWithItsHits) {
    EItemStar* fruit = addStar(1001);
    const Vec2 positions[3] = {{40, 65}, {58, 80}, {85, 70}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(fruit->getFlower(i), nullptr);
        EXPECT_EQ(fruit->getFlower(i)->getParent(), fruit->getPicture());
        // Tags count from 1 while getFlower counts from 0, so flower 0 has tag 1.
        EXPECT_EQ(fruit->getFlower(i)->getTag(), i + 1);
        EXPECT_EQ(fruit->getFlower(i)->getPosition(), positions[i]);
        EXPECT_EQ(fruit->getFlower(i)->getPictureName(), "flower.png");
    }
    EXPECT_EQ(addStar(1003)->getFlower(0), nullptr);

    struct Step {
        int delNum;
        bool visible[3];
    } const steps[] = {{3, {true, true, true}}, {2, {true, true, false}}, {1, {true, false, false}}};
    // Flower i shows while i is below delNum: at 2, flowers 0 and 1 stay and flower 2 is hidden.
    // The change appears with the refresh, not with setDelNum itself.
    for (const Step& step : steps) {
        fruit->setDelNum(step.delNum);
        oneRefresh();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fruit->getFlower(i)->isVisible(), step.visible[i]) << step.delNum;
    }

    // A piece whose kind became the top-left part later has no flowers to hide.
    EItemStar* turned = addStar(1);
    turned->getEItemStarLogic()->setType(1001);
    // At 1 the refresh would hide flowers 1 and 2, which this piece never got, so it has to cope
    // with null ones.
    turned->setDelNum(1);
    oneRefresh();
    EXPECT_EQ(turned->getFlower(2), nullptr);
    EXPECT_EQ(turned->getParent(), scene);
}

TEST_F(Items, TheMarkPictureFollowsWithinOneRefreshButNotOnFruitOrPropPictures) {
    struct Case {
        int kind, mark;
        const char* picture;
    } const cases[] = {
        {5, 3, "item_star_5_3.png"},
        {2, 0, "item_star_2_0.png"},
        {5, -1, "item_star_5_0.png"},  // no mark: the picture stays
        {1001, 3, "item_star_1001_0.png"},
        {10004, 2, "item_prop_4.png"},
        {0, 2, ""},
    };
    for (const Case& c : cases) {
        EItemStar* star = addStar(c.kind);
        // The star is on screen with its first picture before the mark changes, so a new picture
        // must come from the refresh and not from creation.
        stepFrames(2);
        // The mark takes the place of the last number in the name: kind 5 with mark 3 shows
        // item_star_5_3.png. Fruit, prop pictures and holes ignore it.
        star->setcoverType(c.mark);
        oneRefresh();
        EXPECT_EQ(picture(star), c.picture) << c.kind << " mark " << c.mark;
    }
}

TEST_F(Items, AKindChangedSilentlyIsShownAtTheNextRefresh) {
    EItemStar* star = addStar(2);
    // Setting the type neither redraws nor announces anything, so the old picture stays until the
    // refresh compares it with the kind.
    star->getEItemStarLogic()->setType(4);
    EXPECT_EQ(picture(star), "item_star_2_0.png");
    oneRefresh();
    EXPECT_EQ(picture(star), "item_star_4_0.png");
}

TEST_F(Items, TheHintShimmersOnTheNamedPieceAndStopsEverywhereButOnFood) {
    EItemStar* hinted = addStar(3);
    EItemStar* other = addStar(3);
    EItemStar* food = addStar(2004);
    stepFrames(1);
    EXPECT_TRUE(food->getTipsAnim()->isVisible());  // food shimmers from the start
    EXPECT_EQ(food->getTipsAnim()->getAnimation()->getCurrentMovementID(), "Animation1");
    EXPECT_FALSE(hinted->getTipsAnim()->isVisible());

    // The notice goes to all listening pieces, and its object says which one is meant. The second
    // star has the same kind, so matching by kind would wrongly wake it too.
    NotificationCenter::getInstance().postNotification(notice::kTipsBegin, hinted);
    EXPECT_TRUE(hinted->getTipsAnim()->isVisible());
    EXPECT_EQ(hinted->getTipsAnim()->getAnimation()->getCurrentMovementID(), "Animation1");
    EXPECT_FALSE(other->getTipsAnim()->isVisible());
    stepSeconds(0.7f);
    EXPECT_NE(hinted->getPicture()->getScaleX(), 1.0f);  // mid-wobble
    EXPECT_EQ(other->getPicture()->getScaleX(), 1.0f);
    // By now 2.7 seconds have passed since the hint began; actions still running show that the
    // wobble repeats until it is told to stop.
    stepSeconds(2.0f);
    EXPECT_GT(hinted->getPicture()->getNumberOfRunningActions(), 0u);  // the wobble goes on

    // Sent without an object, because the end is meant for whichever piece is shimmering. The
    // scale must return to exactly 1, or a hint cut off in mid-wobble would leave the piece
    // misshapen. Food keeps its shimmer.
    NotificationCenter::getInstance().postNotification(notice::kTipsEnd);
    EXPECT_FALSE(hinted->getTipsAnim()->isVisible());
    EXPECT_EQ(hinted->getPicture()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hinted->getPicture()->getScaleX(), 1.0f);
    EXPECT_EQ(hinted->getPicture()->getScaleY(), 1.0f);
    EXPECT_TRUE(food->getTipsAnim()->isVisible());
}

TEST_F(Items, PiecesListenOnlyWhileTheyAreInTheScene) {
    EItemStar* star = addStar(1);
    const char* names[] = {notice::kStarReset, notice::kTipsBegin, notice::kTipsEnd};
    for (const char* name : names)
        EXPECT_TRUE(NotificationCenter::getInstance().hasObserver(star, name)) << name;
    // Leaving the scene drops the scene's reference; without this one the star could be freed
    // before the checks below use it.
    star->retain();
    star->removeFromParent();
    for (const char* name : names)
        EXPECT_FALSE(NotificationCenter::getInstance().hasObserver(star, name)) << name;
    star->release();
}

TEST_F(Items, AResetPieceTakesAnotherColourAndAnnouncesIt) {
    int notices = 0;
    NotificationCenter::getInstance().addObserver(this, notice::kStarReset,
                                                  [&](platform::Ref*) { ++notices; });
    EItemStar* star = addStar(4);
    // A fixed seed makes the draws the same on each run. With 300 draws for five possible colours,
    // a colour that never turns up means it cannot be drawn.
    srand48(5);
    // Indexed by kind, with slot 0 unused. The range checks in the loop stop the test before a bad
    // kind could write outside the array.
    bool seen[7] = {};
    for (int i = 0; i < 300; ++i) {
        // Back to 4 before each draw, so that 4 is always the colour to be avoided.
        star->getEItemStarLogic()->setType(4);
        star->getEItemStarLogic()->reset();
        int kind = star->getKind();
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 6);
        ASSERT_NE(kind, 4);
        seen[kind] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[5] && seen[6]);
    // With an argument, reset takes that kind instead of drawing one, and it still announces the
    // change.
    star->getEItemStarLogic()->reset(9);
    EXPECT_EQ(star->getKind(), 9);
    // 300 draws and the one reset with a given kind; setType below adds none.
    EXPECT_EQ(notices, 301);
    star->getEItemStarLogic()->setType(2);
    EXPECT_EQ(notices, 301);
}

TEST_F(Items, APropShowsItsPictureAndGlowOnceItsBurstReports) {
    struct Case {
        int kind, shownKind;
    } const cases[] = {{0, 1}, {1, 1}, {3, 3}, {9, 9}};
    for (const Case& c : cases) {
        EItemProp* prop = addProp(c.kind);
        EXPECT_EQ(prop->getEItemBaseLogic()->getType(), ItemType_Prop);
        EXPECT_EQ(prop->getCreateAnim()->getLocalZOrder(), 10010);
        // Long enough for the creation burst to end. Its end is what brings up the glow and the
        // picture, and kind 0 has become 1 by then.
        stepSeconds(2.0f);
        EXPECT_EQ(prop->getKind(), c.shownKind) << c.kind;
        EXPECT_EQ(prop->getEItemPropLogic()->getType(), c.shownKind) << c.kind;
        EXPECT_EQ(picture(prop), "item_prop_" + std::to_string(c.shownKind) + ".png");
        ASSERT_NE(prop->getGlow(), nullptr) << c.kind;
        EXPECT_EQ(prop->getGlow()->getPictureName(), "tong_ani_3.png");
        // Below the burst at 10010, so the burst plays in front of the glow.
        EXPECT_EQ(prop->getGlow()->getLocalZOrder(), 9999);
        EXPECT_FALSE(prop->getCreateAnim()->isVisible());
        EXPECT_GT(prop->getGlow()->getNumberOfRunningActions(), 0u);     // glow loop
        EXPECT_GT(prop->getPicture()->getNumberOfRunningActions(), 0u);  // breathing loop
    }
}

TEST_F(Items, CleanPlaysTheBurstAfterItsDelayAndThenLeavesTheBoard) {
    struct Case {
        int kind;
        const char* breakAnim;  // null: the item's own "yuans3"
    } const cases[] = {{1, nullptr}, {2002, nullptr}, {8, "bingkuai1"}, {11, "tukuai1"}};
    for (const Case& c : cases) {
        // Forgets the sounds of the case before, so the counts below are for this piece alone.
        audio().clear();
        EItemStar* star = addStar(c.kind);
        // The piece takes itself off the scene at the end, and the test still has to ask for its
        // parent afterwards.
        star->retain();
        star->clean(0.3f);
        // 0.2 s is inside the 0.3 s delay, so nothing may have happened yet; the next step reaches
        // 0.35 s, when the picture is gone and the sound has played once.
        stepSeconds(0.2f);
        EXPECT_TRUE(star->getPicture()->isVisible()) << c.kind;
        EXPECT_EQ(audio().countFile("playEffect", "baseClear.ogg"), 0);
        stepSeconds(0.15f);
        EXPECT_FALSE(star->getPicture()->isVisible()) << c.kind;
        EXPECT_EQ(audio().countFile("playEffect", "baseClear.ogg"), 1) << c.kind;
        // Kinds 8 and 11 break with an animation of their own, added as a child of the star. The
        // star is raised to 10010 so that the pieces around it do not cover the break, and the
        // usual clear animation stays hidden. The other kinds keep their place and play that usual
        // one.
        if (c.breakAnim) {
            EXPECT_EQ(star->getLocalZOrder(), 10010) << c.kind;
            bool found = false;
            for (platform::Node* child : star->getChildren()) {
                // The children are of several node types; those that are not armatures give null
                // here and are passed over.
                auto* armature = dynamic_cast<platform::Armature*>(child);
                if (armature && armature->getArmatureName() == c.breakAnim) {
                    found = true;
                    EXPECT_EQ(armature->getLocalZOrder(), 10021);
                }
            }
            EXPECT_TRUE(found) << c.breakAnim;
            EXPECT_FALSE(star->getClearAnim()->isVisible());
        } else {
            EXPECT_EQ(star->getLocalZOrder(), board::kPieceZ);
            EXPECT_EQ(star->getClearAnim()->getAnimation()->getCurrentMovementID(), "Animation1");
        }
        stepSeconds(4.0f);
        EXPECT_EQ(star->getParent(), nullptr) << c.kind;
        star->release();
    }
}

TEST_F(Items, ACleanedPropPutsOutItsGlow) {
    EItemProp* prop = addProp(2);
    stepSeconds(1.0f);
    ASSERT_NE(prop->getGlow(), nullptr);
    // The glow goes out at once, without waiting for the half second given as the delay.
    prop->clean(0.5f);
    EXPECT_FALSE(prop->getGlow()->isVisible());
}

TEST_F(Items, DropFlashSquashesThePictureAndSettlesItBack) {
    EItemStar* star = addStar(6);
    // Moved out of place on purpose: the squash has to put the picture back at (0, -33) before it
    // starts scaling.
    star->getPicture()->setPosition(5, 5);
    star->dropFlash();
    stepFrames(1);
    EXPECT_EQ(star->getPicture()->getPosition(), Vec2(0, -33));
    // Flatter and wider at the same time, which reads as a landing.
    EXPECT_LT(star->getPicture()->getScaleY(), 1.0f);
    EXPECT_GT(star->getPicture()->getScaleX(), 1.0f);
    stepSeconds(1.2f);
    EXPECT_EQ(star->getPicture()->getScaleX(), 1.0f);
    EXPECT_EQ(star->getPicture()->getScaleY(), 1.0f);
    EXPECT_EQ(star->getPicture()->getNumberOfRunningActions(), 0u);
}

TEST_F(Items, APieceFlyingToTheMonsterSendsItsHitAlongTheGivenOffset) {
    EItemStar* star = addStar(2);
    platform::RefPtr<EItemStar> held(star);
    star->setPosition(100, 100);
    // The second argument is an offset from the piece, not a target on the screen: from (100, 100)
    // the hit ends at (400, 600).
    star->cleanByTongItem(1.0f, Vec2(300, 500));
    EXPECT_EQ(star->getSpinTime(), 1.0f);
    // Looks the sprite up afresh each time, because it is removed when its flight ends; null then
    // means that it has arrived.
    auto findHit = [&]() -> platform::Sprite* {
        for (platform::Node* child : star->getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            if (sprite && sprite->getPictureName() == "MonsterHit.png") return sprite;
        }
        return nullptr;
    };
    ASSERT_NE(findHit(), nullptr);
    // The hit is there from the start but has no size until the wait is over.
    EXPECT_EQ(findHit()->getScale(), 0.0f);
    // The flight lasts the 1.0 s given: 1.1 - 0.5 - 0.1 leaves 0.5 s of it flown.
    stepSeconds(1.1f);  // 0.5 s wait, 0.1 s growing, half of the flight
    ASSERT_NE(findHit(), nullptr);
    EXPECT_FALSE(star->getPicture()->isVisible());
    EXPECT_EQ(findHit()->getScale(), 1.0f);
    // Halfway from the item's centre (100, 100) along the offset (300, 500).
    Vec2 where = star->convertToWorldSpace(findHit()->getPosition());
    EXPECT_NEAR(where.x, 250, 10);
    EXPECT_NEAR(where.y, 350, 20);
    // 1.7 s in all, just past the end of the flight at 1.6 s.
    stepSeconds(0.6f);
    EXPECT_EQ(findHit(), nullptr);
    EXPECT_EQ(star->getParent(), nullptr) << "off the board already, the piece leaves the screen";
}

TEST_F(Items, AColourClearSpinsThePictureAwayAndLeavesAFadingGlow) {
    EItemStar* star = addStar(3);
    platform::RefPtr<EItemStar> held(star);
    star->cleanByTong(1.5f);
    // The spin is shorter than the time passed in: 1.5 gives 1.2.
    EXPECT_FLOAT_EQ(star->getSpinTime(), 1.2f);
    // The glow does not exist at first; it is created during the clear, so callers must expect
    // null here.
    EXPECT_EQ(star->getSameColourSprite(), nullptr);
    stepSeconds(0.9f);
    EXPECT_EQ(star->getPicture()->getOpacity(), 0);
    ASSERT_NE(star->getSameColourSprite(), nullptr);
    EXPECT_EQ(star->getSameColourSprite()->getPictureName(), "tongse.png");
    EXPECT_GT(star->getSameColourSprite()->getOpacity(), 0);
    // At 2.4 s the glow has faded to nothing. The sprite can still be read because the held star
    // keeps it.
    stepSeconds(1.5f);
    EXPECT_EQ(star->getSameColourSprite()->getOpacity(), 0);
    EXPECT_EQ(star->getParent(), nullptr) << "its glow faded, the colour clear leaves the screen";
}

}  // namespace

TEST_F(Items, TheSharedRefreshReachesThePiecesInTheSceneOnly) {
    EItemStar* stays = addStar(1);
    EItemStar* leaves = addStar(2);
    EItemStar* last = addStar(3);
    // Keeps the star alive while it is off the scene, so it can be inspected and added again
    // later.
    platform::RefPtr<EItemStar> held(leaves);
    leaves->removeFromParent();
    // The star that left gets the new kind too, so its unchanged picture shows that the refresh
    // did not reach it.
    for (EItemStar* star : {stays, leaves, last}) star->getEItemStarLogic()->setType(5);
    oneRefresh();
    EXPECT_EQ(picture(stays), "item_star_5_0.png");
    EXPECT_EQ(picture(last), "item_star_5_0.png") << "the list stays whole when one leaves";
    EXPECT_EQ(picture(leaves), "item_star_2_0.png") << "off the scene, no refresh";

    // Entering the scene again puts the star back among the refreshed pieces, and the kind it
    // missed shows at the next refresh.
    scene->addChild(leaves, board::kPieceZ);
    oneRefresh();
    EXPECT_EQ(picture(leaves), "item_star_5_0.png");

    // A new director (a new scheduler) keeps the refresh going for the pieces of its scene.
    platform::Director::reset();
    // The member still points to the scene of the director that is gone; it has to be replaced
    // before addStar uses it.
    scene = platform::Scene::create();
    platform::Director::getInstance().runWithScene(scene);
    stepFrames(1);
    EItemStar* fresh = addStar(4);
    fresh->getEItemStarLogic()->setType(6);
    oneRefresh();
    EXPECT_EQ(picture(fresh), "item_star_6_0.png");
}

TEST_F(Items, AHintsEndAlsoSettlesALandingSquashAndALaterHint) {
    EItemStar* star = addStar(2);
    star->dropFlash();
    stepFrames(2);
    ASSERT_GT(star->getPicture()->getNumberOfRunningActions(), 0u);
    // No hint was running: the notice stops whatever action the picture has, here the landing
    // squash, and restores its scale.
    NotificationCenter::getInstance().postNotification(notice::kTipsEnd);
    EXPECT_EQ(star->getPicture()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(star->getPicture()->getScaleX(), 1.0f);
    EXPECT_EQ(star->getPicture()->getScaleY(), 1.0f);

    NotificationCenter::getInstance().postNotification(notice::kTipsEnd);  // nothing left to end
    // A hint must still start normally after an end that found nothing to stop.
    NotificationCenter::getInstance().postNotification(notice::kTipsBegin, star);
    // Far enough into the hint for the wobble to have changed the scale, so the 1.0 below shows a
    // real reset.
    stepSeconds(0.7f);
    NotificationCenter::getInstance().postNotification(notice::kTipsEnd);
    EXPECT_FALSE(star->getTipsAnim()->isVisible());
    EXPECT_EQ(star->getPicture()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(star->getPicture()->getScaleX(), 1.0f);
}
