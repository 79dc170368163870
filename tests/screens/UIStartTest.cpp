// The level start dialog over a stand-in level map: what it shows of the level, the lives
// check of its start button, buying its three items (or the shop when the gold is short) and
// closing.
#include "meta/UIStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "base/UIScene.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "level/EGameScene.h"
#include "meta/UIShop.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/Keys.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "support/TestFiles.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"
#include "support/game/RecordingHost.h"

namespace {

using platform::Node;
using platform::Sprite;
using platform::Vec2;
using testing_support::childNamed;
using testing_support::childrenOf;
using testing_support::spritesStartingWith;

// The prices of the packaged "level/shop.xml" the dialog's three items cost.
const std::map<int, int> kPrice = {{0, 30}, {3, 50}, {4, 60}};

// Writes each entry as a string value, in key order. Keys and values go in unescaped, so they must
// not hold XML markup characters such as & or <.
std::string plist(const std::map<std::string, std::string>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries) xml += "<key>" + key + "</key><string>" + value + "</string>\n";
    return xml + "</dict></plist>\n";
}
// Each test opens the dialog on a plain UIScene standing in for the map and then taps its buttons.
// What follows is read from the dialog, the profile, the recorded audio and host calls, and the
// count of requests for lives.
class UIStartTest : public testing_support::LevelSceneTest {
protected:
    // The base set-up has to run first: PlatformTest::SetUp empties the notification centre, and
    // an observer added before that would be lost.
    void SetUp() override {
        LevelSceneTest::SetUp();
        m_host = testing_support::installRecordingHost();
        ESound::getInstance()->openEffect();
        platform::NotificationCenter::getInstance().addObserver(this, notice::kAddLives,
                                                                [this](platform::Ref*) { ++m_livesAsked; });
    }
    // The observer's callback captures this fixture, so it is removed before the fixture goes
    // away. The map is released while the base fixture is still set up.
    void TearDown() override {
        platform::NotificationCenter::getInstance().removeObserver(this, notice::kAddLives);
        m_map.reset();
        platform::Host::set(nullptr);
        LevelSceneTest::TearDown();
    }

    // Level `level` loaded as the map does before it opens the dialog, over a running stand-in
    // map, with the pop-in over. `keys` are the level's own.
    UIStart* openDialog(int level = 3, const testing_support::LevelKeys& keys = {}, int lives = 30,
                        int gold = 0) {
        loadLevel({}, keys, level);
        loadSharedAssets();
        // Lives and gold are set before the dialog is created, so that whatever it reads while
        // being built belongs to this case.
        EManual* profile = EManual::getInstance();
        profile->m_iLife = lives;
        profile->m_iGold = gold;
        m_map = UIScene::create();
        platform::Director::getInstance().runWithScene(m_map.get());
        stepFrames(1);
        UIStart* dialog = UIStart::create(level);
        // A fatal ASSERT needs a function that returns void, so a failed creation is recorded here
        // and reported as null, which callers can check.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        m_map->addChild(dialog, dialog->getLocalZOrder());
        // 0.7 s is 42 frames, well past the pop-in, which is over by 0.3 s. The sounds of opening
        // are then dropped, so a test counts only what its own taps play.
        stepSeconds(0.7f);
        audio().clear();
        return dialog;
    }

    // A dialog that has taken itself off the map has another parent or none, and so counts as not
    // shown.
    bool shown(UIStart* dialog) const { return dialog->getParent() == m_map.get(); }
    EShopScene* shopOverMap() const {
        std::vector<EShopScene*> shops = childrenOf<EShopScene>(m_map.get());
        return shops.empty() ? nullptr : shops.front();
    }
    // The default of -1 tells a key that was never written from a stored 0, which matters when
    // gold is spent down to nothing.
    static int stored(const char* key) { return EManual::getInstance()->m_pStore->getIntegerForKey(key, -1); }
    bool levelRunning() const {
        return dynamic_cast<EGameScene*>(platform::Director::getInstance().getRunningScene()) != nullptr;
    }
    int hostCalls(const std::string& call) const { return m_host->count(call); }

    platform::RefPtr<UIScene> m_map;
    // Raised by the observer each time the dialog asks the map for lives; a test with several
    // cases has to reset it itself.
    int m_livesAsked = 0;

private:
    testing_support::RecordingHost* m_host = nullptr;
};

// --- what it shows

TEST_F(UIStartTest, TheDialogIsModalOverTheMapAndPopsInBeforeItsStartButtonShows) {
    // The dialog is opened by hand here, because openDialog steps past the pop-in that this test
    // watches.
    loadLevel({}, {}, 3);
    loadSharedAssets();
    m_map = UIScene::create();
    platform::Director::getInstance().runWithScene(m_map.get());
    UIStart* dialog = UIStart::create(3);
    m_map->addChild(dialog, dialog->getLocalZOrder());
    EXPECT_EQ(dialog->getLocalZOrder(), 100000);
    EXPECT_EQ(dialog->getPanel()->getPictureName(), "start_bg.png");
    EXPECT_EQ(dialog->getPanel()->getPosition(), Vec2(320, 568));
    ASSERT_EQ(childrenOf<platform::LayerColor>(dialog).size(), 1u) << "the dim backdrop";

    EXPECT_FALSE(dialog->getStartButton()->isVisible()) << "hidden until the pop-in is over";
    // The dialog was opened for level 3 and the host is told the number shown, one higher, hence
    // SelectLevel(4) below.
    tapNode(dialog->getStartButton());
    // 12 frames here and 6 more below: the button must still be hidden at 0.2 s and visible by 0.3
    // s.
    stepSeconds(0.2f);
    EXPECT_FALSE(dialog->getStartButton()->isVisible());
    EXPECT_EQ(hostCalls("SelectLevel(4)"), 0) << "a tap on the hidden button starts nothing";
    stepSeconds(0.1f);
    EXPECT_TRUE(dialog->getStartButton()->isVisible());
    EXPECT_TRUE(dialog->getLifeBadge()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getPanel()->getScale(), 1);
}

TEST_F(UIStartTest, TheLevelNumberFollowsItsWordAndTheStepsStandCentredInTheirRing) {
    // The number starts one space after the plate's word "Level" whatever its length; the
    // steps stand centred, 15 apart at their scale (1.3 for one or two digits, 1 for three).
    struct Case {
        int level;
        std::string steps;
        std::vector<std::string> levelDigits;
        std::vector<std::string> stepDigits;
        std::vector<float> stepShifts;  // from ring width / 2
        float stepScale;
    } cases[] = {
        {8, "7", {"start_9.png"}, {"start_step_7.png"}, {0}, 1.3f},
        {9,
         "25",
         {"start_1.png", "start_0.png"},
         {"start_step_2.png", "start_step_5.png"},
         {-9.75f, 9.75f},
         1.3f},
        {41,
         "100",
         {"start_4.png", "start_2.png"},
         {"start_step_1.png", "start_step_0.png", "start_step_0.png"},
         {-15, 0, 15},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UIStart* dialog = openDialog(c.level, {{"MaxStep", c.steps}});
        ASSERT_NE(dialog, nullptr);
        Sprite* plate = childNamed(dialog->getPanel(), "start_diguan.png");
        Sprite* ring = childNamed(dialog->getPanel(), "start_circle.png");
        ASSERT_TRUE(plate && ring);

        std::vector<Sprite*> digits = spritesStartingWith(plate, "start_");
        ASSERT_EQ(digits.size(), c.levelDigits.size());
        for (std::size_t i = 0; i < digits.size(); ++i) {
            EXPECT_EQ(digits[i]->getPictureName(), c.levelDigits[i]);
            EXPECT_EQ(digits[i]->getPosition(),
                      Vec2(213 + 27 * i, std::floor(plate->getContentSize().height / 2)));
        }
        std::vector<Sprite*> steps = spritesStartingWith(ring, "start_step_");
        ASSERT_EQ(steps.size(), c.stepDigits.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i]->getPictureName(), c.stepDigits[i]);
            EXPECT_FLOAT_EQ(steps[i]->getPositionX(),
                            std::floor(ring->getContentSize().width / 2) + c.stepShifts[i]);
            EXPECT_FLOAT_EQ(steps[i]->getScale(), c.stepScale);
        }
    }
}

// An entry's place in DelElement gives its code, starting from 1, and zeros are no target:
// "0,0,12" is 12 of code 3. Neighbours stand 70 apart, and the first x follows the number of all
// targets, even those that don't show: four start at 90, five at 100 although only four are drawn.
TEST_F(UIStartTest, TargetsStandCentredByHowManyThereAreAndAtMostFourShow) {
    struct Case {
        const char* what;
        testing_support::LevelKeys keys;
        // Shared by labels and icons: entry i is the x of both the count and the picture of target
        // i.
        std::vector<float> xs;
        std::vector<std::string> counts;
        // Shorter than counts when a target has no picture; its count label must still appear, as
        // in the last case.
        std::vector<std::string> pictures;
    } cases[] = {
        {"one", {{"DelElement", "0,0,12"}}, {180}, {"12"}, {"item_star_3_0.png"}},
        {"two",
         {{"DelElement", "5"}, {"ice", "7"}},
         {147, 217},
         {"5", "7"},
         {"item_star_1_0.png", "item_star_8_0.png"}},
        {"three",
         {{"DelElement", "5,6"}, {"fruitNum", "2"}},
         {114, 184, 254},
         {"5", "6", "2"},
         {"item_star_1_0.png", "item_star_2_0.png", "item_star_1001_0.png"}},
        {"four",
         {{"DelElement", "5,6"}, {"wood", "3"}, {"killMosterNum", "1"}},
         {90, 160, 230, 300},
         {"5", "6", "3", "1"},
         {"item_star_1_0.png", "item_star_2_0.png", "item_star_11_0.png", "monster0.png"}},
        {"five, the first four by code",
         {{"DelElement", "5,6,7,8"}, {"water", "9"}},
         {100, 170, 240, 310},
         {"5", "6", "7", "8"},
         {"item_star_1_0.png", "item_star_2_0.png", "item_star_3_0.png", "item_star_4_0.png"}},
        {"a code without a picture", {{"DelElement", "0,0,0,0,0,0,4"}}, {180}, {"4"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIStart* dialog = openDialog(3, c.keys);
        ASSERT_NE(dialog, nullptr);
        // Every label directly under the panel is taken for a target's count, so adding any other
        // label there breaks the size check.
        std::vector<platform::Label*> labels = childrenOf<platform::Label>(dialog->getPanel());
        ASSERT_EQ(labels.size(), c.xs.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->getPosition(), Vec2(c.xs[i], 295));
            EXPECT_EQ(labels[i]->getString(), c.counts[i]);
        }
        std::vector<Sprite*> icons;
        // The panel also holds sprites such as the plate and the ring; the icons are told apart by
        // their height of 335.
        for (Sprite* sprite : childrenOf<Sprite>(dialog->getPanel())) {
            if (sprite->getPositionY() == 335) icons.push_back(sprite);
        }
        ASSERT_EQ(icons.size(), c.pictures.size());
        for (std::size_t i = 0; i < icons.size(); ++i) {
            EXPECT_EQ(icons[i]->getPictureName(), c.pictures[i]);
            EXPECT_EQ(icons[i]->getPositionX(), c.xs[i]);
            // The pictures of code 1001 and of the monster are drawn at half the scale of the
            // others.
            EXPECT_FLOAT_EQ(icons[i]->getScale(), c.pictures[i].find("_1001_") != std::string::npos ||
                                                          c.pictures[i] == "monster0.png"
                                                      ? 0.45f
                                                      : 0.9f);
        }
    }
}

// --- starting

TEST_F(UIStartTest, FiveLivesStartTheLevelAfterTheLifeFliesAndFourAskTheMapForLives) {
    // 5 and 4 are the two sides of the limit; 30 and 0 lie far from it.
    struct Case {
        int lives;
        bool starts;
    } cases[] = {{30, true}, {5, true}, {4, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        m_livesAsked = 0;
        // The reference keeps the dialog readable after it has closed itself or its map has been
        // replaced by the level.
        platform::RefPtr<UIStart> dialog = openDialog(6, {}, c.lives);
        // The recording host is installed once per test, so calls from earlier cases are still
        // counted; only the difference from here matters.
        const int selects = hostCalls("SelectLevel(7)");
        tapNode(dialog->getStartButton());
        EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
        if (!c.starts) {
            EXPECT_EQ(m_livesAsked, 1);
            EXPECT_FALSE(shown(dialog.get())) << "the dialog closes itself";
            // Longer than a successful start takes, which is under 1.2 s, so a level that was
            // wrongly started would be running by now.
            stepSeconds(1.5f);
            EXPECT_FALSE(levelRunning());
            EXPECT_EQ(hostCalls("SelectLevel(7)"), selects);
            EXPECT_EQ(EManual::getInstance()->m_iLife, c.lives) << "the dialog spends no lives";
            continue;
        }
        EXPECT_EQ(m_livesAsked, 0);
        // Held by its own reference, because the dialog lets go of the sprite on landing and its
        // parent is checked after that.
        platform::RefPtr<Sprite> life(dialog->getFlyingLife());
        EXPECT_TRUE(life->isVisible());
        EXPECT_EQ(audio().countFile("playEffect", "endStep.mp3"), 1);
        EXPECT_EQ(hostCalls("SelectLevel(7)"), selects + 1) << "analytics hears the number shown";
        // Frame times from the tap: the life has landed by 0.55 s, the level is not yet there at
        // 0.9 s and is running by 1.2 s.
        stepSeconds(0.55f);
        EXPECT_EQ(dialog->getLifeBadge()->getPictureName(), "start_tili_1.png") << "the life has landed";
        EXPECT_EQ(life->getParent(), nullptr) << "and is gone";
        EXPECT_EQ(dialog->getFlyingLife(), nullptr);
        stepSeconds(0.35f);
        EXPECT_FALSE(levelRunning()) << "the level scene comes 0.5 s after the landing";
        stepSeconds(0.3f);
        EXPECT_TRUE(levelRunning());
        EXPECT_EQ(EManual::getInstance()->m_iLife, c.lives) << "the level takes them at its first move";
    }
}

TEST_F(UIStartTest, FromTheKeyboardPlayIsTheDefaultAndTheBoostersComeAfterIt) {
    // Each row: the keys pressed in the dialog (no gold), then whether the level starts.
    const struct {
        const char* what;
        std::vector<int> presses;
        bool starts;
    } cases[] = {
        {"Enter alone starts the level", {platform::kKeyEnter}, true},
        {"the first Tab is Play", {platform::kKeyTab, platform::kKeyEnter}, true},
        {"Space on Play", {platform::kKeyTab, platform::kKeySpace}, true},
        {"the second Tab is a booster: with no gold, the shop",
         {platform::kKeyTab, platform::kKeyTab, platform::kKeyEnter},
         false},
    };
    for (const auto& c : cases) {
        openDialog(3);
        keys::KeyFocus::getInstance().install();
        const int selects = hostCalls("SelectLevel(4)");
        for (int code : c.presses) {
            platform::Director::getInstance().getEventDispatcher().dispatchKey(code, true);
            platform::Director::getInstance().getEventDispatcher().dispatchKey(code, false);
        }
        EXPECT_EQ(hostCalls("SelectLevel(4)"), selects + (c.starts ? 1 : 0)) << c.what;
        EXPECT_EQ(shopOverMap() != nullptr, !c.starts) << c.what;
        stepSeconds(1.5f);
        EXPECT_EQ(levelRunning(), c.starts) << c.what;
    }
}

TEST_F(UIStartTest, StartPressedTwiceStartsOnce) {
    UIStart* dialog = openDialog(3);
    tapNode(dialog->getStartButton());
    tapNode(dialog->getStartButton());
    // The third tap comes while the life is still flying, when the start is under way but the
    // dialog is still on the map.
    stepSeconds(0.3f);
    tapNode(dialog->getStartButton());
    EXPECT_EQ(hostCalls("SelectLevel(4)"), 1);
    EXPECT_EQ(audio().countFile("playEffect", "endStep.mp3"), 1);
    // Counts changes of the running scene over 120 frames, or 2 s. A second level scene replacing
    // the first would show up here, while levelRunning alone would still be true.
    int replaced = 0;
    platform::Scene* last = platform::Director::getInstance().getRunningScene();
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        platform::Scene* now = platform::Director::getInstance().getRunningScene();
        if (now != last) ++replaced;
        last = now;
    }
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(levelRunning());
}

TEST_F(UIStartTest, ClosingRemovesTheDialogAndChangesNothing) {
    UIStart* dialog = openDialog(3, {}, 30, 100);
    tapNode(dialog->getCloseButton());
    EXPECT_FALSE(shown(dialog));
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
    // Waits beyond the 1.2 s within which a start brings up the level, so a delayed start would be
    // noticed too.
    stepSeconds(1.5f);
    EXPECT_FALSE(levelRunning());
    EXPECT_EQ(m_livesAsked, 0);
    EXPECT_EQ(EManual::getInstance()->m_iGold, 100);
    EXPECT_EQ(EManual::getInstance()->m_iLife, 30);
}

// --- buying

TEST_F(UIStartTest, ExactGoldBuysTheOfferOnceAndTheProfileKeepsItAtOnce) {
    // Profile keys by slot. Their number is the item's index plus one: items 0, 3 and 4 are kept
    // under ITEM1, ITEM4 and ITEM5.
    const char* keys[] = {"ITEM1", "ITEM4", "ITEM5"};
    for (int slot = 0; slot < UIStart::kOfferCount; ++slot) {
        SCOPED_TRACE(slot);
        const int item = UIStart::kOfferedItem[slot];
        // The gold equals the price, so the purchase must accept an exact match and leave 0.
        UIStart* dialog = openDialog(3, {}, 30, kPrice.at(item));
        EManual* profile = EManual::getInstance();
        const int before = profile->m_iItem[item];
        platform::Button* offer = dialog->getItemButton(slot);
        // The tag carries both slot and item: slot 1 with item 3 is 13, slot 2 with item 4 is 24.
        EXPECT_EQ(offer->getTag(), 10 * slot + item);

        tapNode(offer);
        EXPECT_EQ(profile->m_iGold, 0);
        EXPECT_EQ(profile->m_iItem[item], before + 1);
        EXPECT_EQ(stored("GOLD"), 0) << "in the store before the next tick";
        EXPECT_EQ(stored(keys[slot]), before + 1);
        for (int other = 0; other < UIStart::kOfferCount; ++other) {
            EXPECT_EQ(dialog->getItemMark(other)->getPictureName(),
                      other == slot ? "Point_finish.png" : "start_add.png");
        }
        // With 1000 gold the second tap can't be refused for lack of money, so only the offer
        // being used up explains an unchanged count.
        profile->m_iGold = 1000;
        tapNode(offer);
        EXPECT_EQ(profile->m_iItem[item], before + 1) << "each offer once per opening";
        EXPECT_EQ(profile->m_iGold, 1000);
        EXPECT_EQ(shopOverMap(), nullptr);
    }
}

TEST_F(UIStartTest, OneGoldShortOpensTheShopWithItsNoticeOverTheDialog) {
    // Slot 1 offers item 3 at 50, so the player has 49.
    UIStart* dialog = openDialog(3, {}, 30, kPrice.at(3) - 1);
    const int before = EManual::getInstance()->m_iItem[3];
    tapNode(dialog->getItemButton(1));
    EXPECT_EQ(EManual::getInstance()->m_iGold, kPrice.at(3) - 1);
    EXPECT_EQ(EManual::getInstance()->m_iItem[3], before);
    EXPECT_EQ(dialog->getItemMark(1)->getPictureName(), "start_add.png");
    EXPECT_TRUE(shown(dialog)) << "the dialog stays beneath the shop";

    EShopScene* shop = shopOverMap();
    ASSERT_NE(shop, nullptr);
    EXPECT_GT(shop->getLocalZOrder(), dialog->getLocalZOrder());
    std::vector<std::string> texts;
    // The notice's label sits one level down, inside a child of the shop's panel, so the labels of
    // each child are collected.
    for (Node* child : shop->getPanel()->getChildren()) {
        for (platform::Label* label : childrenOf<platform::Label>(child)) texts.push_back(label->getString());
    }
    EXPECT_EQ(texts, std::vector<std::string>{"Not enough gold!"});

    // Back in the shop, then the offer bought once the gold is there.
    platform::Button* back = nullptr;
    // The back button is recognised by its position alone; moving it in the shop means changing
    // this value too.
    for (platform::Button* button : childrenOf<platform::Button>(shop->getPanel())) {
        if (button->getPosition() == Vec2(80, 95)) back = button;
    }
    tapNode(back);
    EXPECT_EQ(shopOverMap(), nullptr);
    // The refused tap must not have used up the offer: with 50 gold the same button now sells.
    EManual::getInstance()->m_iGold = kPrice.at(3);
    tapNode(dialog->getItemButton(1));
    EXPECT_EQ(EManual::getInstance()->m_iItem[3], before + 1);
}

TEST_F(UIStartTest, AnOfferWithoutAPriceIsNotForSale) {
    loadLevel({}, {}, 3);
    // The four ways a price can be unusable: key missing, empty text, a negative number and text
    // that is no number.
    const char* const prices[] = {nullptr, "", "-5", "ten"};
    for (const char* price : prices) {
        SCOPED_TRACE(price ? price : "missing");
        // This map hides the array of the same name; the loop already holds its range, so its
        // iteration is unaffected. needGold4 is the price of item 3, as the key's number is again
        // the index plus one.
        std::map<std::string, std::string> prices = {{"needGold1", "30"}, {"needGold5", "60"}};
        if (price) prices["needGold4"] = price;
        // Rewritten for each case before the dialog is opened, so that the new prices are in place
        // when it needs them.
        testing_support::writeTextFile(tempDir(), "level/shop.xml", plist(prices));
        // 500 gold covers any of the offers, so a refusal can only come from the price.
        UIStart* dialog = openDialog(3, {}, 30, 500);
        const int before = EManual::getInstance()->m_iItem[3];
        // Capturing starts after the dialog has opened, so the one error counted comes from the
        // tap.
        platform::LogCapture log;
        tapNode(dialog->getItemButton(1));
        EXPECT_EQ(log.count("needGold4", platform::LogLevel::Error), 1);
        EXPECT_EQ(EManual::getInstance()->m_iGold, 500);
        EXPECT_EQ(EManual::getInstance()->m_iItem[3], before);
        EXPECT_EQ(shopOverMap(), nullptr);
        EXPECT_EQ(dialog->getItemMark(1)->getPictureName(), "start_add.png");

        // Slot 0 still has its price of 30, and 500 - 30 leaves 470.
        tapNode(dialog->getItemButton(0));
        EXPECT_EQ(EManual::getInstance()->m_iGold, 470) << "the others still sell";
    }
}

}  // namespace
