// The item shop over a stand-in level map: its two tabs, buying items for gold, the
// not-enough-gold notice, the rewarded video with its cool-down, and shop files that lack a
// price or a text.
#include "meta/UIShop.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/UIScene.h"
#include "bridge/Advertisement.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "platform/app/Director.h"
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

using platform::Button;
using platform::Node;
using platform::Sprite;
using platform::Vec2;
using testing_support::childrenOf;
using testing_support::spritesStartingWith;

// The keys count from 1 and the items from 0, so item 2 is priced by needGold3. Tests that need a
// faulty shop file change one entry in a copy of this table.
const std::map<std::string, std::string> kPrices = {{"needGold1", "30"}, {"needGold2", "40"},
                                                    {"needGold3", "40"}, {"needGold4", "50"},
                                                    {"needGold5", "60"}, {"AddGold4", "150"}};

// Values are written as they are, without escaping. An empty value gives an entry with empty text,
// which is a different case from a missing key.
std::string plist(const std::map<std::string, std::string>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries) xml += "<key>" + key + "</key><string>" + value + "</string>\n";
    return xml + "</dict></plist>\n";
}
// Keeps the order of the sprites; together with xs() it shows that the digits read correctly from
// left to right.
std::vector<std::string> pictures(const std::vector<Sprite*>& sprites) {
    std::vector<std::string> names;
    for (Sprite* sprite : sprites) names.push_back(sprite->getPictureName());
    return names;
}

std::vector<float> xs(const std::vector<Sprite*>& sprites) {
    std::vector<float> found;
    for (Sprite* sprite : sprites) found.push_back(sprite->getPositionX());
    return found;
}

class UIShopTest : public testing_support::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        m_host = testing_support::installRecordingHost();
        // Effects have to be switched on, or the click and purchase sounds the tests count would
        // not be played.
        ESound::getInstance()->openEffect();
        loadLevel({}, {}, 3);  // this test's folder first on the search paths
        loadSharedAssets();
        m_map = UIScene::create();
        platform::Director::getInstance().runWithScene(m_map.get());
        stepFrames(1);
    }
    void TearDown() override {
        // The layer goes first and takes any shop still on it along, while the host and the level
        // data are still there.
        m_map.reset();
        platform::Host::set(nullptr);
        LevelSceneTest::TearDown();
    }

    // Has to run before openShop(). The file lies in the test's folder, which comes first on the
    // search paths, so it hides the shared shop file.
    void writeShopFile(const std::map<std::string, std::string>& entries) {
        testing_support::writeTextFile(tempDir(), "level/shop.xml", plist(entries));
    }

    EShopScene* openShop(int gold = 0, EShopScene::Tab tab = EShopScene::Tab::Gold) {
        EManual::getInstance()->m_iGold = gold;
        EShopScene* shop = EShopScene::create(tab);
        EXPECT_NE(shop, nullptr);
        if (!shop) return nullptr;
        m_map->addChild(shop, shop->getLocalZOrder());
        stepFrames(1);
        audio().clear();
        return shop;
    }

    // The rows of the open page, top to bottom.
    static std::vector<Sprite*> rows(Node* page) { return spritesStartingWith(page, "shop_item_bg.png"); }
    static Button* buttonOf(Sprite* row) {
        std::vector<Button*> buttons = childrenOf<Button>(row);
        return buttons.empty() ? nullptr : buttons.front();
    }
    // A notice is a child of the panel that holds a label of its own. Labels placed directly on
    // the panel are not counted.
    static std::vector<std::string> notices(EShopScene* shop) {
        std::vector<std::string> texts;
        for (Node* child : shop->getPanel()->getChildren()) {
            for (platform::Label* label : childrenOf<platform::Label>(child))
                texts.push_back(label->getString());
        }
        return texts;
    }
    // −1 means that the key was never written, which keeps it apart from a stored 0.
    static int stored(const char* key) { return EManual::getInstance()->m_pStore->getIntegerForKey(key, -1); }
    int hostCalls(const std::string& call) const { return m_host->count(call); }

    platform::RefPtr<UIScene> m_map;

private:
    testing_support::RecordingHost* m_host = nullptr;
};

// --- the tabs

TEST_F(UIShopTest, TheShopOpensModalOnTheGoldTabWithTheVideoRow) {
    EShopScene* shop = openShop();
    EXPECT_EQ(shop->getLocalZOrder(), 10000000);
    EXPECT_EQ(childrenOf<platform::LayerColor>(shop).size(), 1u) << "the dim backdrop";
    EXPECT_EQ(shop->getPanel()->getPosition(), Vec2(320, 558));
    ASSERT_NE(shop->getGoldPage(), nullptr);
    EXPECT_EQ(shop->getItemPage(), nullptr);
    EXPECT_FALSE(shop->getGoldTab()->isTouchEnabled()) << "the open tab cannot be opened again";
    EXPECT_TRUE(shop->getItemTab()->isTouchEnabled());
    EXPECT_FALSE(shop->getWaitLabel()->isVisible());

    // The title centred on the panel.
    const std::vector<Sprite*> title = spritesStartingWith(shop->getPanel(), "shop_name.png");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_FLOAT_EQ(title[0]->getPositionX(), shop->getPanel()->getContentSize().width / 2);

    // The video row on top where the items' first row is, then what passing pays and the gold
    // held: four rows, 95 apart, like the item page's.
    std::vector<Sprite*> goldRows = rows(shop->getGoldPage());
    ASSERT_EQ(goldRows.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(goldRows[i]->getPosition(), Vec2(274, 573 - 95.0f * i)) << i;
    auto words = [](Sprite* row) {
        std::vector<std::string> found;
        for (platform::Label* label : childrenOf<platform::Label>(row)) found.push_back(label->getString());
        return found;
    };
    EXPECT_EQ(words(goldRows[1]),
              (std::vector<std::string>{"Pass a level", "5, 10 or 15 gold for 1, 2 or 3 stars"}));
    EXPECT_EQ(words(goldRows[2]),
              (std::vector<std::string>{"Play it again", "2, 5 or 7 gold for 1, 2 or 3 stars"}));
    EXPECT_EQ(words(goldRows[3]), (std::vector<std::string>{"Your gold", "You have 0 gold"}));
    std::vector<Sprite*> digits = spritesStartingWith(goldRows[0], "shop_num_");
    EXPECT_EQ(pictures(digits),
              (std::vector<std::string>{"shop_num_1.png", "shop_num_5.png", "shop_num_0.png"}));
    EXPECT_EQ(xs(digits), (std::vector<float>{150, 168, 186}));
    ASSERT_NE(buttonOf(goldRows[0]), nullptr);
    EXPECT_EQ(buttonOf(goldRows[0])->getTag(), 4);
}

TEST_F(UIShopTest, OpenedForItemsTheShopShowsTheItemTab) {
    EShopScene* shop = openShop(0, EShopScene::Tab::Items);
    EXPECT_EQ(shop->getGoldPage(), nullptr);
    ASSERT_NE(shop->getItemPage(), nullptr);
    EXPECT_EQ(rows(shop->getItemPage()).size(), 5u);
    EXPECT_FALSE(shop->getItemTab()->isTouchEnabled()) << "the open tab cannot be opened again";
    EXPECT_TRUE(shop->getGoldTab()->isTouchEnabled());
    tapNode(shop->getGoldTab());
    EXPECT_EQ(shop->getItemPage(), nullptr);
    EXPECT_NE(shop->getGoldPage(), nullptr);
}

TEST_F(UIShopTest, TabsSwitchPagesAndTheItemTabSellsFiveItemsAtTheirPrices) {
    EShopScene* shop = openShop();
    tapNode(shop->getItemTab());
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
    EXPECT_EQ(shop->getGoldPage(), nullptr);
    ASSERT_NE(shop->getItemPage(), nullptr);
    EXPECT_FALSE(shop->getItemTab()->isTouchEnabled());
    EXPECT_TRUE(shop->getGoldTab()->isTouchEnabled());

    std::vector<Sprite*> itemRows = rows(shop->getItemPage());
    ASSERT_EQ(itemRows.size(), 5u);
    const std::vector<std::vector<std::string>> prices = {{"shop_price_num_3.png", "shop_price_num_0.png"},
                                                          {"shop_price_num_4.png", "shop_price_num_0.png"},
                                                          {"shop_price_num_4.png", "shop_price_num_0.png"},
                                                          {"shop_price_num_5.png", "shop_price_num_0.png"},
                                                          {"shop_price_num_6.png", "shop_price_num_0.png"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(itemRows[i]->getPosition(), Vec2(274, 573 - 95.0f * i));
        std::vector<Sprite*> digits = spritesStartingWith(itemRows[i], "shop_price_num_");
        EXPECT_EQ(pictures(digits), prices[i]);
        EXPECT_EQ(xs(digits), (std::vector<float>{430, 442}));
        ASSERT_NE(buttonOf(itemRows[i]), nullptr);
        EXPECT_EQ(buttonOf(itemRows[i])->getTag(), i);
        EXPECT_TRUE(buttonOf(itemRows[i])->isTouchEnabled());
        std::vector<Sprite*> frame = spritesStartingWith(itemRows[i], "shop_item_bg_1.png");
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(pictures(spritesStartingWith(frame[0], "ui_game_item_0_")),
                  std::vector<std::string>{"ui_game_item_0_" + std::to_string(i) + ".png"});
    }

    tapNode(shop->getItemTab());
    EXPECT_NE(shop->getItemPage(), nullptr) << "a second tap on the open tab does nothing";
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);

    tapNode(shop->getGoldTab());
    EXPECT_EQ(shop->getItemPage(), nullptr);
    ASSERT_NE(shop->getGoldPage(), nullptr) << "the gold page is built again";
    EXPECT_EQ(rows(shop->getGoldPage()).size(), 4u);
    EXPECT_FALSE(shop->getGoldTab()->isTouchEnabled());
}

TEST_F(UIShopTest, BackClosesTheShop) {
    EShopScene* shop = openShop();
    Button* back = nullptr;
    for (Button* button : childrenOf<Button>(shop->getPanel())) {
        // The shop's other buttons are told apart from this one by place alone, so this check has
        // to follow any move of the button.
        if (button->getPosition() == Vec2(80, 95)) back = button;
    }
    tapNode(back);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3"), 1);
}

// --- buying

TEST_F(UIShopTest, ExactGoldBuysAndEveryTapBuysOneMoreWhileTheGoldLasts) {
    // 80 is exactly two of item 1 at 40 each: the gold goes from 80 to 40 to 0, and the third tap
    // is refused.
    EShopScene* shop = openShop(80);
    tapNode(shop->getItemTab());
    EManual* profile = EManual::getInstance();
    const int before = profile->m_iItem[1];
    Button* buy = buttonOf(rows(shop->getItemPage())[1]);

    tapNode(buy);
    tapNode(buy);
    EXPECT_EQ(profile->m_iGold, 0);
    EXPECT_EQ(profile->m_iItem[1], before + 2);
    // No frame is run between the taps and this check, so the purchase itself has to write the
    // store.
    EXPECT_EQ(stored("GOLD"), 0) << "in the store before the next tick";
    // The store's names count from 1, so m_iItem[1] is kept under ITEM2.
    EXPECT_EQ(stored("ITEM2"), before + 2);
    EXPECT_EQ(audio().countFile("playEffect", "buy.mp3"), 2);
    EXPECT_TRUE(notices(shop).empty());

    tapNode(buy);
    EXPECT_EQ(profile->m_iItem[1], before + 2);
    EXPECT_EQ(notices(shop), std::vector<std::string>{"Not enough gold!"});
}

TEST_F(UIShopTest, OneGoldShortShowsTheNoticeForTwoSecondsAndSpendsNothing) {
    // The fifth item costs 60, so 59 is the largest amount that must still be refused.
    EShopScene* shop = openShop(59);
    tapNode(shop->getItemTab());
    const int before = EManual::getInstance()->m_iItem[4];
    Button* buy = buttonOf(rows(shop->getItemPage())[4]);
    tapNode(buy);
    // The second refusal comes a second after the first, so the two notices end separately, at 2 s
    // and at 3 s.
    stepSeconds(1);
    tapNode(buy);
    EXPECT_EQ(EManual::getInstance()->m_iGold, 59);
    EXPECT_EQ(EManual::getInstance()->m_iItem[4], before);
    EXPECT_EQ(notices(shop).size(), 2u) << "notices stack";

    Node* notice = nullptr;
    for (Node* child : shop->getPanel()->getChildren()) {
        // Keeps the last match, which is the newest notice.
        if (!childrenOf<platform::Label>(child).empty()) notice = child;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPosition(), Vec2(265, 760));
    EXPECT_EQ(notice->getLocalZOrder(), 1000000);
    EXPECT_EQ(notice->getContentSize(), platform::Size(505, 43));
    // 2.1 s after the first tap and 1.1 s after the second, so just one notice has run out.
    stepSeconds(1.1f);
    EXPECT_EQ(notices(shop).size(), 1u) << "the first is gone after 2 s";
    stepSeconds(1);
    EXPECT_TRUE(notices(shop).empty());
}

// --- the rewarded video

TEST_F(UIShopTest, TheVideoCoolsDownForSixtySecondsAndAWatchedVideoEndsItAtOnce) {
    EShopScene* shop = openShop();
    Button* video = buttonOf(rows(shop->getGoldPage())[0]);
    tapNode(video);
    EXPECT_EQ(hostCalls("Advertisement(5)"), 1);

    stepSeconds(10);
    tapNode(video);
    EXPECT_EQ(hostCalls("Advertisement(5)"), 1) << "no second request while one is pending";
    EXPECT_TRUE(shop->getWaitLabel()->isVisible());
    EXPECT_EQ(shop->getWaitLabel()->getString(), "Please click again later: 50 S");
    stepSeconds(20);
    EXPECT_EQ(shop->getWaitLabel()->getString(), "Please click again later: 30 S") << "it counts down";

    tapNode(shop->getItemTab());
    EXPECT_FALSE(shop->getWaitLabel()->isVisible()) << "every tab switch hides it";
    tapNode(shop->getGoldTab());
    video = buttonOf(rows(shop->getGoldPage())[0]);
    tapNode(video);
    EXPECT_TRUE(shop->getWaitLabel()->isVisible());

    stepSeconds(31);
    EXPECT_FALSE(shop->getWaitLabel()->isVisible()) << "60 s after the request";
    EXPECT_FALSE(EManual::getInstance()->m_bVideoPending);
    tapNode(video);
    EXPECT_EQ(hostCalls("Advertisement(5)"), 2);

    // The host reports this one watched: the gold is paid and the button works again.
    const int gold = EManual::getInstance()->m_iGold;
    Advertisement::rewardCallback(EManual::kRewardGold);
    stepFrames(1);
    EXPECT_EQ(EManual::getInstance()->m_iGold, gold + 150);
    stepSeconds(0.5f);
    EXPECT_EQ(shop->getGoldHeld()->getString(), "You have " + std::to_string(gold + 150) + " gold")
        << "the page shows the gold as it comes";
    tapNode(video);
    EXPECT_EQ(hostCalls("Advertisement(5)"), 3);
}

// --- bad shop files

TEST_F(UIShopTest, AnItemWithoutAPlainPriceIsNotForSale) {
    // The null pointer stands for a missing key. A lenient number parser would read " 40" as 40
    // and "4x" as 4, yet neither may count as a price.
    const char* const bad[] = {nullptr, "", "-5", " 40", "4x"};
    for (const char* price : bad) {
        SCOPED_TRACE(price ? price : "missing");
        std::map<std::string, std::string> prices = kPrices;
        if (price)
            prices["needGold3"] = price;
        else
            prices.erase("needGold3");
        writeShopFile(prices);
        platform::LogCapture log;
        // 500 is more than enough for any item, so a refusal cannot come from a lack of gold.
        EShopScene* shop = openShop(500);
        tapNode(shop->getItemTab());
        EXPECT_EQ(log.count("needGold3", platform::LogLevel::Error), 1);
        std::vector<Sprite*> itemRows = rows(shop->getItemPage());
        ASSERT_EQ(itemRows.size(), 5u);
        EXPECT_TRUE(spritesStartingWith(itemRows[2], "shop_price_num_").empty()) << "no price drawn";
        Button* buy = buttonOf(itemRows[2]);
        EXPECT_FALSE(buy->isEnabled()) << "greyed";
        const int before = EManual::getInstance()->m_iItem[2];
        tapNode(buy);
        // Calls the handler directly, past the disabled button, so the handler itself has to
        // refuse an item without a price.
        shop->BuyItemClick(buy, Button::TouchEventType::ENDED);  // even if it were pressed
        EXPECT_EQ(EManual::getInstance()->m_iGold, 500);
        EXPECT_EQ(EManual::getInstance()->m_iItem[2], before);
        EXPECT_TRUE(notices(shop).empty());

        // Item 3 costs 50, so 500 drops to 450: one bad price must not stop the rows after it.
        tapNode(buttonOf(itemRows[3]));
        EXPECT_EQ(EManual::getInstance()->m_iGold, 450) << "the others still sell";
        shop->removeFromParent();
    }
}

TEST_F(UIShopTest, AMissingShownAmountLeavesTheVideoRowWithoutDigits) {
    std::map<std::string, std::string> prices = kPrices;
    prices.erase("AddGold4");
    writeShopFile(prices);
    platform::LogCapture log;
    EShopScene* shop = openShop();
    EXPECT_EQ(log.count("AddGold4", platform::LogLevel::Error), 1);
    std::vector<Sprite*> goldRows = rows(shop->getGoldPage());
    ASSERT_EQ(goldRows.size(), 4u);
    EXPECT_TRUE(spritesStartingWith(goldRows[0], "shop_num_").empty());
    tapNode(buttonOf(goldRows[0]));
    EXPECT_EQ(hostCalls("Advertisement(5)"), 1) << "the video still plays";
}

TEST_F(UIShopTest, ATextFileWithoutTheNoticeLogsOnceAndShowsNoEmptyNotice) {
    // The first text is a readable list without the key, the second cannot be read at all; both
    // have to end in the same single error.
    for (const char* text :
         {"<plist version=\"1.0\"><dict><key>Other</key><string>x</string></dict></plist>", "not a plist"}) {
        SCOPED_TRACE(text);
        testing_support::writeTextFile(tempDir(), "level/language.xml", text);
        platform::LogCapture log;
        EShopScene* shop = openShop(0);
        // Counts all the panel's children, so a notice without any text would be noticed too.
        const int childrenBefore = static_cast<int>(shop->getPanel()->getChildren().size());
        shop->addGoldMes();
        EXPECT_EQ(log.count("NeedGold", platform::LogLevel::Error), 1);
        EXPECT_EQ(static_cast<int>(shop->getPanel()->getChildren().size()), childrenBefore);
        // Longer than the 2 s a notice stays up, so the moment at which it would have been removed
        // has also passed.
        stepSeconds(2.5f);
        EXPECT_EQ(shop->getParent(), m_map.get()) << "the shop goes on";
        shop->removeFromParent();
    }
}

}  // namespace
