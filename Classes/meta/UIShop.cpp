#include "meta/UIShop.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/KeyFocus.h"
#include "base/ScreenKit.h"
#include "bridge/Advertisement.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/UISuccess.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/data/PlistReader.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kShopZ = 10000000;
constexpr int kNoticeZ = 1000000;
constexpr int kGlowZ = -1;
constexpr int kWaitLabelZ = 100;
constexpr int kVideoTag = 4;
constexpr float kUpdateSeconds = 0.5f;
constexpr float kNoticeSeconds = 2.0f;
const platform::Size kNoticeSize(505, 43);
const char* const kUpdateKey = "EShopScene.update";
const char* const kWaitText = "Please click again later: %d S";
// The rows of both pages, top down, 95 apart; the gold page fills its lower rows with what
// earns gold and the gold held, so neither page is a near-empty panel.
constexpr float kFirstRowY = 573;
constexpr float kRowSpacing = 95;
const platform::Color4B kRowInk(74, 42, 106, 255);
const platform::Color4B kRowNote(106, 90, 138, 255);

// The text under `key` in a shop data file; none when the file or the key is missing.
std::optional<std::string> readText(const char* file, const std::string& key) {
    platform::ValueMap root = platform::PlistReader::readDictionary(file);
    auto found = root.find(key);
    if (found == root.end() || found->second.isNull()) return std::nullopt;
    return found->second.asString();
}

// Plain decimal digits that fit an int; anything else (a sign, blanks, an empty text) is not
// a number the shop draws or charges.
std::optional<int> plainNumber(const std::string& text) {
    // Nine digits at most: 999999999 fits a 32-bit int, so std::stoi below cannot throw for range.
    // A longer text is refused even if its value would fit.
    if (text.empty() || text.size() > 9) return std::nullopt;
    // Compares the characters directly; std::isdigit has undefined behaviour for negative char
    // values, which bytes of non-ASCII text can have.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(text);
}

// Items count from 0 but keys from 1: item 0 is priced under "needGold1", item 4 under
// "needGold5".
std::string priceKey(int item) { return "needGold" + std::to_string(item + 1); }

// A row of a page: the background, and the icon frame holding `icon`. Returns the row; the
// frame's size goes to `frameSize`.
platform::Sprite* addRow(platform::Node* page, const Vec2& position, const std::string& icon,
                         platform::Size* frameSize = nullptr, platform::Sprite** iconSprite = nullptr) {
    platform::Sprite* row = screen::addPicture(page, "shop_item_bg.png", position);
    if (!row) return nullptr;
    const platform::Size rowSize = row->getContentSize();
    platform::Sprite* frame = screen::addPicture(row, "shop_item_bg_1.png", Vec2(60, rowSize.height / 2 - 4));
    if (!frame) return row;
    const platform::Size size = frame->getContentSize();
    platform::Sprite* picture =
        screen::addPicture(frame, icon.c_str(), Vec2(size.height / 2, size.width / 2));
    if (frameSize) *frameSize = size;
    if (iconSprite) *iconSprite = picture;
    return row;
}

// A row of words on a page: `icon` (scaled to fit its frame), a title and a line under it.
// Returns the line's label.
platform::Label* addTextRow(platform::Node* page, float y, const std::string& icon, float iconScale,
                            const std::string& title, const std::string& line) {
    using namespace platform;
    Sprite* picture = nullptr;
    Sprite* row = addRow(page, Vec2(274, y), icon, nullptr, &picture);
    if (!row) return nullptr;
    if (picture) picture->setScale(iconScale);
    const float middle = row->getContentSize().height / 2;
    Label* label = Label::createWithSystemFont(title, "Arial", 24);
    label->setTextColor(kRowInk);
    label->setPosition(290, middle + 13);
    row->addChild(label);
    Label* note = Label::createWithSystemFont(line, "Arial", 18);
    note->setTextColor(kRowNote);
    note->setPosition(290, middle - 15);
    row->addChild(note);
    return note;
}

std::string goldLine(bool firstPass) {
    char text[64];
    std::snprintf(text, sizeof text, "%d, %d or %d gold for 1, 2 or 3 stars",
                  UISuccess::starGold(1, firstPass), UISuccess::starGold(2, firstPass),
                  UISuccess::starGold(3, firstPass));
    return text;
}

std::string goldHeldLine(int gold) { return "You have " + std::to_string(gold) + " gold"; }

// A page tab: `picture` in every state; the tab of the page shown takes no taps.
void showTab(platform::Button* tab, const char* picture, bool pageShown) {
    if (!tab) return;
    // The same picture serves the normal, pressed and disabled states, so a tab does not change
    // its look when it stops taking taps.
    tab->loadTextures(picture, picture, picture, platform::TextureResType::PLIST);
    tab->setTouchEnabled(!pageShown);
}

}  // namespace

EShopScene::~EShopScene() = default;

// Static, because the start dialog sells items at these prices without having a shop open. A
// missing key and a malformed text such as "1,200" both end as no price, and the log line tells
// them apart by printing the text or "missing".
std::optional<int> EShopScene::itemPrice(int item) {
    const std::string key = priceKey(item);
    const std::optional<std::string> text = readText(kPriceFile, key);
    std::optional<int> price = text ? plainNumber(*text) : std::nullopt;
    if (!price) {
        platform::logError("EShopScene: %s has no price \"%s\" (%s); item %d is not for sale", kPriceFile,
                           key.c_str(), text ? text->c_str() : "missing", item);
    }
    return price;
}

EShopScene* EShopScene::create(Tab opening) {
    return eCreate<EShopScene>("EShopScene", "create", [opening](EShopScene* o) { return o->init(opening); });
}

bool EShopScene::init() { return init(Tab::Gold); }

bool EShopScene::init(Tab opening) {
    using namespace platform;
    if (!UILayer::init()) return false;
    screen::addModalBackdrop(this);
    setLocalZOrder(kShopZ);

    const float height = screen::windowHeight();
    m_pPanel = Sprite::createWithSpriteFrameName("shop_bg_center.png");
    m_pPanel->setPosition(320, height / 2 - 10);
    addChild(m_pPanel);
    const Size panel = m_pPanel->getContentSize();
    // Behind the panel: over it the glow would wash out the item rows it lies across.
    screen::addPicture(this, "shop_fire.png", Vec2(panel.width / 2, panel.height / 2 + 165), kGlowZ);

    if (Button* back =
            screen::addButton(m_pPanel, "shop_return_but.png", "ui_game_setting_0_1.png", Vec2(80, 95), 0,
                              [this](Ref* sender, TouchType type) { backClick(sender, type); }))
        back->setName(keys::kEscapeButton);
    const bool gold = opening == Tab::Gold;
    m_pGoldTab = screen::addButton(m_pPanel, "shop_gold_2.png", "shop_gold_2.png", Vec2(275, 87), 0,
                                   [this](Ref* sender, TouchType type) { GoldClick(sender, type); });
    showTab(m_pGoldTab, gold ? "shop_gold_2.png" : "shop_gold_1.png", gold);
    m_pItemTab = screen::addButton(m_pPanel, "shop_but_1.png", "shop_but_1.png", Vec2(430, 87), 0,
                                   [this](Ref* sender, TouchType type) { ItemClick(sender, type); });
    showTab(m_pItemTab, gold ? "shop_but_1.png" : "shop_but_2.png", !gold);
    screen::addPicture(m_pPanel, "shop_name.png", Vec2(panel.width / 2, 695), 1);

    if (gold)
        addGoldUI();
    else
        addItemUI();

    char text[64];
    std::snprintf(text, sizeof text, kWaitText, m_iVideoWait);
    m_pWaitLabel = Label::createWithSystemFont(text, "Arial", 28);
    m_pWaitLabel->setHorizontalAlignment(TextHAlignment::Center);
    // Under the rows of either page, above the tabs.
    m_pWaitLabel->setPosition(panel.width / 2, 195);
    m_pWaitLabel->setVisible(false);
    // Above the page, which a tab switch adds again after it.
    m_pPanel->addChild(m_pWaitLabel, kWaitLabelZ);
    schedule([this](float dt) { update(dt); }, kUpdateSeconds, kUpdateKey);
    return true;
}

void EShopScene::addGoldMes() {
    using namespace platform;
    if (!m_pPanel) return;
    const std::optional<std::string> text = readText(kTextFile, "NeedGold");
    if (!text) {
        logError("EShopScene: %s has no text \"NeedGold\"; the not-enough-gold notice is left out",
                 kTextFile);
        return;
    }
    Node* notice = Node::create();
    notice->setContentSize(kNoticeSize);
    notice->setAnchorPoint(Vec2(0.5f, 0.5f));
    notice->setPosition(265, 760);
    const Vec2 centre(kNoticeSize.width / 2, kNoticeSize.height / 2);
    // The bar is stretched to the notice's size; the text stays unscaled on top of it.
    if (Sprite* bar = screen::addPicture(notice, "shop_clod_bg_1.png", centre)) {
        const Size barSize = bar->getContentSize();
        if (barSize.width > 0 && barSize.height > 0) {
            bar->setScaleX(kNoticeSize.width / barSize.width);
            bar->setScaleY(kNoticeSize.height / barSize.height);
        }
    }
    Label* label = Label::createWithSystemFont(*text, "Arial", 30);
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setPosition(centre);
    notice->addChild(label, 1);
    m_pPanel->addChild(notice, kNoticeZ);
    notice->runAction(Sequence::create(DelayTime::create(kNoticeSeconds),
                                       CallFuncN::create([this](Node* node) { clear(node); })));
}

void EShopScene::addGoldUI() {
    using namespace platform;
    if (!m_pPanel) return;
    m_pGoldPage = Node::create();
    m_pPanel->addChild(m_pGoldPage);

    Size frame;
    Sprite* row =
        addRow(m_pGoldPage, Vec2(274, kFirstRowY), screen::digitFrame("shop_item_%d.png", 2), &frame);
    addTextRow(m_pGoldPage, kFirstRowY - kRowSpacing, "star_1_2.png", 0.5f, "Pass a level", goldLine(true));
    addTextRow(m_pGoldPage, kFirstRowY - 2 * kRowSpacing, "star_1_1.png", 0.5f, "Play it again",
               goldLine(false));
    m_pGoldHeld = addTextRow(m_pGoldPage, kFirstRowY - 3 * kRowSpacing, "clod_2.png", 1, "Your gold",
                             goldHeldLine(EManual::getInstance()->m_iGold));
    if (!row) return;
    const float f = frame.width / 2 + 12;
    screen::addPicture(row, "shop_cheng.png", Vec2(125, f));
    const std::optional<std::string> shown = readText(kPriceFile, "AddGold4");
    const std::optional<int> amount = shown ? plainNumber(*shown) : std::nullopt;
    if (amount)
        screen::addDigits(row, "shop_num_%d.png", *amount, Vec2(150, f), Vec2(18, 0));
    else
        logError("EShopScene: %s has no amount \"AddGold4\"; the video row shows none", kPriceFile);
    screen::addPicture(row, "LS_Free.png", Vec2(280, f));
    if (Button* video = screen::addButton(row, "LS_Play.png", "LS_Play.png", Vec2(432, 48), 0,
                                          [this](Ref* sender, TouchType type) { playVideo(sender, type); })) {
        video->setTag(kVideoTag);
    }
}

// Like addGoldUI(), this expects its page not to be there yet. Rows go downwards by 95, from y 573
// for item 0 to 193 for item 4.
void EShopScene::addItemUI() {
    using namespace platform;
    if (!m_pPanel) return;
    m_pItemPage = Node::create();
    m_pPanel->addChild(m_pItemPage);

    for (int i = 0; i < EManual::kItemCount; ++i) {
        Sprite* row =
            addRow(m_pItemPage, Vec2(274, 573 - 95.0f * i), screen::digitFrame("ui_game_item_0_%d.png", i));
        // A row that fails to load costs only its own item; the others keep their places, since
        // each position comes from the index.
        if (!row) continue;
        const std::optional<int> price = itemPrice(i);
        Button* buy = screen::addButton(row, "shop_bug_1.png", "shop_bug_2.png", Vec2(432, 38), 0,
                                        [this](Ref* sender, TouchType type) { BuyItemClick(sender, type); });
        if (buy) {
            // BuyItemClick() reads the item back from this tag, so it has to be the plain index
            // into m_iItem.
            buy->setTag(i);
            // Greyed and deaf: an item without a price is not for sale.
            if (!price) buy->setEnabled(false);
        }
        screen::addPicture(row, "shop_txt_buy.png", Vec2(432, 38));
        screen::addPicture(row, "clod_1.png", Vec2(407, 73));
        if (price) screen::addDigits(row, "shop_price_num_%d.png", *price, Vec2(430, 73), Vec2(12, 0));
    }
    screen::addPicture(m_pItemPage, "shop_txt.png", Vec2(267, 378));
}

void EShopScene::backClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    // This runs inside one of its own buttons' handlers.
    screen::removeAtFrameEnd(this);
}

void EShopScene::GoldClick(platform::Ref*, TouchType type) {
    // The page pointer doubles as the state: if the gold page is up there is nothing to switch to,
    // and a second page must not be built.
    if (type != TouchType::ENDED || m_pGoldPage) return;
    ESound::playClick();
    if (m_pWaitLabel) m_pWaitLabel->setVisible(false);
    addGoldUI();
    if (m_pItemPage) m_pItemPage->removeFromParent();
    // Has to be cleared along with the removal. ItemClick() returns early while it is set, so a
    // stale pointer would leave the item page unreachable.
    m_pItemPage = nullptr;
    showTab(m_pGoldTab, "shop_gold_2.png", true);
    showTab(m_pItemTab, "shop_but_1.png", false);
}

void EShopScene::ItemClick(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED || m_pItemPage) return;
    ESound::playClick();
    if (m_pWaitLabel) m_pWaitLabel->setVisible(false);
    addItemUI();
    if (m_pGoldPage) m_pGoldPage->removeFromParent();
    m_pGoldPage = nullptr;
    m_pGoldHeld = nullptr;
    showTab(m_pGoldTab, "shop_gold_1.png", false);
    showTab(m_pItemTab, "shop_but_2.png", true);
}

void EShopScene::BuyItemClick(platform::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    auto* button = dynamic_cast<platform::Node*>(sender);
    if (!button) return;
    ESound::playClick();
    ESound::play("buy.mp3");
    const int item = button->getTag();
    if (item < 0 || item >= EManual::kItemCount) return;
    const std::optional<int> price = itemPrice(item);
    if (!price) return;
    if (!EManual::getInstance()->buyItem(item, *price)) addGoldMes();
}

void EShopScene::playVideo(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    EManual* profile = EManual::getInstance();
    if (profile->m_bVideoPending) {
        update(0);
        if (m_pWaitLabel) m_pWaitLabel->setVisible(true);
        return;
    }
    profile->m_iVideoTime = platform::Clock::seconds();
    profile->m_bVideoPending = true;
    Advertisement::sharedAdvertisement()->OpenFullScreen(kAdShopVideo);
}

void EShopScene::update(float) {
    EManual* profile = EManual::getInstance();
    // A video's gold may arrive while the page is open.
    if (m_pGoldHeld) m_pGoldHeld->setString(goldHeldLine(profile->m_iGold));
    const int64_t wait = profile->m_iVideoTime - platform::Clock::seconds() + kVideoCoolDown;
    m_iVideoWait = static_cast<int>(std::clamp<int64_t>(wait, -1, kVideoCoolDown));
    if (profile->m_iVideoTime != 0 && m_iVideoWait >= 0 && m_pWaitLabel) {
        char text[64];
        std::snprintf(text, sizeof text, kWaitText, m_iVideoWait);
        m_pWaitLabel->setString(text);
    }
    if (m_iVideoWait <= 0) {
        if (m_pWaitLabel) m_pWaitLabel->setVisible(false);
        profile->m_bVideoPending = false;
    }
}

// The last step of a notice's sequence; it removes the node it is given and touches no other
// notice.
void EShopScene::clear(platform::Node* node) {
    if (node) node->removeFromParent();
}
