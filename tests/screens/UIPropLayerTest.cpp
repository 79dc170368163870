// The level map: its pages and pictures, where the levels stand, what each level shows for
// the profile, the marker's walk after a passed level, the top bar, the buttons that lead off
// the map, and bad map and level files.
#include "meta/UIPropLayer.h"

#include <gtest/gtest.h>

#include "GameScreens.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Notices.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "meta/UILoadingLayer.h"
#include "meta/UIMainLayer.h"
#include "meta/UIShop.h"
#include "meta/UIStart.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "support/PlatformTest.h"
#include "support/game/RecordingHost.h"
#include "support/game/StopGame.h"

using platform::Director;
using platform::Vec2;

namespace {

// The data pack's path: level i's corner is entry i mod 28, 3072 higher per rise, all on the
// map's 220-high apron.
const Vec2 kPath[28] = {{376, 74},   {457, 184},  {461, 293},  {387, 403},  {265, 513},  {150, 623},
                        {92, 732},   {116, 842},  {211, 952},  {337, 1061}, {437, 1171}, {469, 1281},
                        {419, 1391}, {308, 1500}, {184, 1610}, {103, 1720}, {99, 1829},  {173, 1939},
                        {295, 2049}, {410, 2159}, {468, 2268}, {444, 2378}, {349, 2488}, {223, 2597},
                        {123, 2707}, {91, 2817},  {141, 2927}, {252, 3036}};

Vec2 corner(int level) { return kPath[level % 28] + Vec2(0, 220 + 3072.0f * (level / 28)); }

class UIPropLayerTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        installSceneFlow();
        testing_support::installRecordingHost();
        UILoadingLayer::runResourceTick();
        // This test's level files come first; the pictures stay in the data pack.
        platform::FileUtils& files = platform::FileUtils::getInstance();
        std::vector<std::string> paths = files.getSearchPaths();
        paths.insert(paths.begin(), tempDir());
        files.setSearchPaths(paths);
        writeLevels(10);
    }
    void TearDown() override {
        m_scene.reset();
        m_map.reset();
        testing_support::stopGameAndForgetAssets();
        platform::Host::set(nullptr);
        PlatformTest::TearDown();
    }

    // A level file of `listed` levels by "MaxLevel", holding the first `held` of them, each
    // with the star scores 1000, 2000, 3000.
    void writeLevels(int listed, int held = -1) {
        // A negative `held` means as many as listed. A negative count in the file therefore needs
        // an explicit `held`, as in writeLevels(-3, 2).
        if (held < 0) held = listed;
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
            << "<key>MaxLevel</key><string>" << listed << "</string>\n";
        // The keys run from level0 to level(held − 1), so missing levels are at the end:
        // writeLevels(8, 5) lists eight levels and holds level0 to level4.
        for (int i = 0; i < held; ++i) {
            xml << "<key>level" << i << "</key><dict><key>starScore</key><string>1000,2000,3000</string>"
                << "<key>MaxStep</key><string>20</string></dict>\n";
        }
        xml << "</dict></plist>\n";
        writeFile("level/levelPoint.xml", xml.str());
        // Drops the level data read from the previous file. Anything set on EGameData earlier is
        // lost with it, so init() has to come after this call.
        EGameData::destroyInstance();
    }
    // Entries go in exactly as given, so malformed ones reach the map's own parser. An empty entry
    // still makes an element and keeps the later ones at their index.
    void writePath(const std::vector<std::string>& entries) {
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>checkPoing</key><array>";
        for (const std::string& entry : entries) xml << "<string>" << entry << "</string>";
        xml << "</array></dict></plist>\n";
        writeFile("level/checkPoing.xml", xml.str());
    }
    void writeFile(const std::string& name, const std::string& text) {
        // Only the level folder is created, so `name` must lie in it or directly in the test's
        // folder. The unnamed stream below closes at the end of its statement, which leaves the
        // file complete on return.
        std::filesystem::create_directories(tempDir() + "/level");
        std::ofstream(tempDir() + "/" + name) << text;
    }
    // Best scores for levels 0 … n − 1.
    static void finish(int n, int score = 1500) {
        EManual* profile = EManual::getInstance();
        // Clearing first makes the call replace the profile's scores instead of adding to them.
        // The default 1500 lies between the thresholds 1000 and 2000, so each finished level earns
        // one star.
        profile->m_mapLevelScore.clear();
        for (int i = 0; i < n; ++i) profile->m_mapLevelScore[i] = score;
    }

    // `normal` false stands for arriving from a level that was just played. A second call in the
    // same test replaces m_scene and m_map, so a map reference from an earlier call must not be
    // used after it.
    UIPropLayer& openMap(bool normal = true) {
        m_scene = UIPropLayer::createScene(normal);
        EXPECT_NE(m_scene.get(), nullptr);
        Director::getInstance().runWithScene(m_scene.get());
        // The frame lets the director enter the scene, so the map is running before a test taps it
        // or reads it.
        stepFrames(1);
        for (platform::Node* child : m_scene->getChildren()) {
            if (auto* map = dynamic_cast<UIPropLayer*>(child)) {
                m_map = map;
                return *map;
            }
        }
        ADD_FAILURE() << "no level map";
        // The function returns a reference and has nothing to refer to here. The failure is
        // recorded first, because abort() ends the whole test program.
        std::abort();
    }
    static std::string picture(const platform::Button* button) {
        // The button's first child is taken as the picture it currently shows, so the button must
        // have at least one child. A first child that is no sprite gives an empty name.
        auto* normal = dynamic_cast<platform::Sprite*>(button->getChildren().front());
        return normal ? normal->getPictureName() : "";
    }
    // Sprites on the map whose picture name starts with `prefix`.
    std::vector<platform::Sprite*> onMap(const std::string& prefix) {
        std::vector<platform::Sprite*> found;
        for (platform::Node* child : m_map->getScrollView()->getContainer()->getChildren()) {
            auto* sprite = dynamic_cast<platform::Sprite*>(child);
            // Searching backwards from position 0 can match only at the start, which makes this a
            // starts-with test. The sprites keep the container's child order, and the page and
            // number checks rely on that.
            if (sprite && sprite->getPictureName().rfind(prefix, 0) == 0) found.push_back(sprite);
        }
        return found;
    }
    // The level numbers drawn at a level's corner, as a string ("12").
    std::string numberAt(int level) {
        std::string digits;
        for (platform::Sprite* digit : onMap("start_num")) {
            // A digit belongs to the level if it is level with the corner and 5 to 45 units to its
            // right. Neighbouring corners are at least 109 units apart in height, so another
            // level's digits cannot slip in.
            if (std::fabs(digit->getPosition().y - corner(level).y) > 0.5f) continue;
            if (std::fabs(digit->getPosition().x - corner(level).x - 25) > 20) continue;
            // "start_num" has nine characters, so index 9 is the digit itself. The digits are
            // joined in drawing order, so the tens must have been added before the units.
            digits += digit->getPictureName().substr(9, 1);
        }
        return digits;
    }
    // Looks only at direct children of the map, where the dialogs are expected, and also counts
    // types derived from T.
    template <class T>
    std::vector<T*> dialogs() {
        std::vector<T*> found;
        for (platform::Node* child : m_map->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child)) found.push_back(dialog);
        }
        return found;
    }
    // Taps the node's centre through the event dispatcher instead of calling its handler, so a
    // test also sees whether the button accepts touches. The conversion to world space accounts
    // for the scrolled map.
    static void tapNode(const platform::Node* node) {
        const platform::Size size = node->getContentSize();
        Director::getInstance().getEventDispatcher().tap(
            node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    // The top bar hangs from the upper edge of the visible area, so its expected places are
    // written as distances below this value.
    static float top() { return Director::getInstance().getVisibleSize().height; }
    // Looks at the scene that is waiting to be entered, so it has to be asked after the tap or key
    // and before the next frame makes the switch.
    static bool titleIsNext() {
        platform::Scene* next = Director::getInstance().getNextScene();
        if (!next) return false;
        for (platform::Node* child : next->getChildren()) {
            if (dynamic_cast<UIMainLayer*>(child)) return true;
        }
        return false;
    }

    // These references keep the scene and the map alive after the director has moved on, so a test
    // can still question a map that was left.
    platform::RefPtr<platform::Scene> m_scene;
    platform::RefPtr<UIPropLayer> m_map;
};

// The count does not simply grow with the levels: 33 levels take 6 pages, 34 take 4, and 51 take 6
// again. The cases hold both sides of the steps at 16/17 and 33/34, and an empty level list still
// gets one page.
TEST_F(UIPropLayerTest, PagesFollowTheLevelCount) {
    const struct {
        int levels;
        int pages;
    } cases[] = {{0, 1}, {10, 2}, {16, 3}, {17, 4}, {33, 6}, {34, 4}, {51, 6}, {60, 7}, {100, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelMapLayout::pageCount(c.levels), c.pages) << c.levels << " levels";
}

TEST_F(UIPropLayerTest, SixtyLevelsMakeSevenPagesOfEightPicturesWithTheFifthBelow) {
    writeLevels(60);
    UIPropLayer& map = openMap();
    EXPECT_EQ(map.getScrollView()->getInnerContainerSize().height, 7 * 1136 + 220);
    EXPECT_EQ(map.getScrollView()->getInnerContainerSize().width, 640);
    std::vector<platform::Sprite*> pictures = onMap("map_");
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [](platform::Sprite* s) { return s->getPictureName() == "map_stone.png"; }),
                   pictures.end());
    ASSERT_EQ(pictures.size(), 9u);
    EXPECT_EQ(pictures[0]->getPictureName(), "map_5.jpg");
    EXPECT_EQ(pictures[0]->getPosition(), Vec2(0, -1136 + 220));
    for (int k = 0; k <= 7; ++k) {
        EXPECT_EQ(pictures[k + 1]->getPictureName(), "map_" + std::to_string(k % 5 + 1) + ".jpg");
        EXPECT_EQ(pictures[k + 1]->getPosition(), Vec2(0, 220 + 1136.0f * k));
        EXPECT_EQ(pictures[k + 1]->getAnchorPoint(), Vec2(0, 0));
    }
}

TEST_F(UIPropLayerTest, LevelsStandOnThePathRepeatedEvery3072Units) {
    writeLevels(100);
    UIPropLayer& map = openMap();
    // 27 and 28 lie on either side of the first repeat, 57 is entry 1 of the third rise, and 99 is
    // entry 15 of the fourth, at (103, 1720 + 9216) = (103, 10936).
    for (int level : {0, 2, 27, 28, 30, 57, 99}) {
        platform::Button* button = map.getLevelButton(level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(button->getPosition(), corner(level)) << level;
        EXPECT_EQ(button->getAnchorPoint(), Vec2(0, 0)) << level;
        EXPECT_EQ(button->getTag(), level);
        EXPECT_EQ(button->getLocalZOrder(), 999);
    }
    // Compares two buttons with each other, so the repeat is also checked without the help of
    // corner().
    EXPECT_EQ(map.getLevelButton(30)->getPosition(), map.getLevelButton(2)->getPosition() + Vec2(0, 3072));
    // 10936 + 200 = 11136 stays below the 11360 units of ten pages.
    EXPECT_LT(corner(99).y + 200, 10 * 1136) << "the last level and its stars lie on the map";
}

TEST_F(UIPropLayerTest, StonesJoinEveryLevelToTheNextAndStayOffTheButtons) {
    writeLevels(100);
    UIPropLayer& map = openMap();
    const std::vector<platform::Sprite*> stones = onMap("map_stone.png");
    for (int level = 0; level + 1 < 100; ++level) {
        // (40, 36) is the centre of the 80 × 72 button box used further down, so each stretch runs
        // from button centre to button centre.
        const Vec2 from = corner(level) + Vec2(40, 36), to = corner(level + 1) + Vec2(40, 36);
        int between = 0;
        for (platform::Sprite* stone : stones) {
            const Vec2 at = stone->getPosition();
            const Vec2 a = at - from, b = to - from;
            // The projection of the stone onto the stretch, as a fraction of its length: 0 at the
            // first level, 1 at the next. For levels 0 and 1, b is (81, 110); a stone at a =
            // (40.5, 55) gives 9330.5 / 18661 = 0.5.
            const float along = (a.x * b.x + a.y * b.y) / (b.x * b.x + b.y * b.y);
            // What is left after the projection is the stone's distance from the line. Less than 2
            // units counts as on it, which leaves room for rounding.
            const Vec2 off = a - b * along;
            if (along > 0 && along < 1 && std::hypot(off.x, off.y) < 2) ++between;
        }
        // The stretches differ in length, so only a minimum of one stone is required.
        EXPECT_GE(between, 1) << "from level " << level << " to " << level + 1;
    }
    // Every stone is held against every button, since a stone between two levels could also land
    // under a third. The stone's position is what counts, and a point exactly on the box's edge
    // passes.
    for (platform::Sprite* stone : stones) {
        for (int level = 0; level < 100; ++level) {
            const Vec2 box = stone->getPosition() - corner(level);
            EXPECT_FALSE(box.x > 0 && box.x < 80 && box.y > 0 && box.y < 72)
                << "a stone under level " << level << "'s button";
        }
    }
    EXPECT_LT(stones.front()->getLocalZOrder(), map.getLevelButton(0)->getLocalZOrder());
}

TEST_F(UIPropLayerTest, AFreshProfileShowsLevelZeroCurrentAndTheRestLockedAndUnnumbered) {
    UIPropLayer& map = openMap();
    EXPECT_EQ(map.getCurrentLevel(), 0);
    platform::Button* first = map.getLevelButton(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(picture(first), "nowPlay.png");
    EXPECT_TRUE(first->isTouchEnabled());
    EXPECT_EQ(numberAt(0), "1");
    for (int level = 1; level < 10; ++level) {
        ASSERT_NE(map.getLevelButton(level), nullptr);
        EXPECT_EQ(picture(map.getLevelButton(level)), "notOpen.png") << level;
        EXPECT_EQ(numberAt(level), "") << level;
    }
    EXPECT_EQ(onMap("star_").size(), 0u);
    ASSERT_NE(map.getMarker(), nullptr);
    const Vec2 beside = UIPropLayer::markerPlace(corner(0));
    EXPECT_EQ(map.getMarker()->getPosition(), beside);
    EXPECT_EQ(map.getMarker()->getLocalZOrder(), 10000);
    const float shown = corner(0).y + map.getScrollView()->getContentOffset().y;
    EXPECT_TRUE(shown >= 24 && shown <= top() - 182) << "level 0 is in view, at " << shown;
    ASSERT_GE(audio().countFile("playBackgroundMusic", "bg_music.mp3"), 1);
    EXPECT_TRUE(audio().calls().back().loop);
    // The marker bobs 10 up and back every 2 s, starting after 0.1 s.
    stepSeconds(1.1f);
    EXPECT_NEAR(map.getMarker()->getPosition().y, beside.y + 10, 0.5f);
    stepSeconds(1);
    EXPECT_NEAR(map.getMarker()->getPosition().y, beside.y, 0.5f);
}

// `--level N` lets a player pass a level before the ones ahead of it: the first level still
// unpassed stays the one to play, and the later one shows as passed.
TEST_F(UIPropLayerTest, ALevelPassedOutOfOrderLeavesTheFirstGapTheCurrentLevel) {
    writeLevels(30);
    finish(3);
    EManual::getInstance()->m_mapLevelScore.erase(1);
    EManual::getInstance()->m_mapLevelScore[7] = 1500;
    UIPropLayer& map = openMap();
    EXPECT_EQ(map.getCurrentLevel(), 1);
    EXPECT_EQ(picture(map.getLevelButton(1)), "nowPlay.png");
    for (int level : {0, 2, 7}) EXPECT_EQ(picture(map.getLevelButton(level)), "finish.png") << level;
    EXPECT_EQ(picture(map.getLevelButton(3)), "notOpen.png");
}

TEST_F(UIPropLayerTest, MidCampaignTheMapScrollsToTheCurrentLevelAndShowsTheStarsEarned) {
    writeLevels(30);
    // A score equal to a threshold earns that star; a pass without one shows a tick instead of
    // three empty stars, so it does not look unplayed.
    const struct {
        int best;
        const char* stars[3];
    } levels[] = {{999, {}},
                  {1000, {"star_1_1.png", "star_0_2.png", "star_0_3.png"}},
                  {2500, {"star_1_1.png", "star_1_2.png", "star_0_3.png"}},
                  {3000, {"star_1_1.png", "star_1_2.png", "star_1_3.png"}}};
    finish(12);
    for (int i = 0; i < 4; ++i) EManual::getInstance()->m_mapLevelScore[i] = levels[i].best;
    UIPropLayer& map = openMap();
    EXPECT_EQ(map.getCurrentLevel(), 12);
    const Vec2 places[3] = {Vec2(6, 75), Vec2(36, 90), Vec2(66, 75)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picture(map.getLevelButton(i)), "finish.png");
        for (int n = 0; n < 3; ++n) {
            bool found = false;
            for (platform::Sprite* star : onMap("star_")) {
                if (star->getPosition() != corner(i) + places[n]) continue;
                found = true;
                EXPECT_EQ(star->getPictureName(), levels[i].stars[n] ? levels[i].stars[n] : "no star")
                    << "level " << i << " star " << n + 1;
                EXPECT_FLOAT_EQ(star->getScale(), 0.22f);
            }
            EXPECT_EQ(found, levels[i].stars[n] != nullptr) << "level " << i << " star " << n + 1;
        }
        int ticks = 0;
        for (platform::Sprite* tick : onMap("Point_finish.png"))
            ticks += tick->getPosition() == corner(i) + Vec2(40, 84) ? 1 : 0;
        EXPECT_EQ(ticks, levels[i].stars[0] ? 0 : 1) << "level " << i;
    }
    EXPECT_EQ(numberAt(9), "10");
    EXPECT_EQ(numberAt(11), "12");
    EXPECT_EQ(numberAt(12), "13");
    EXPECT_EQ(numberAt(13), "");
    EXPECT_EQ(picture(map.getLevelButton(12)), "nowPlay.png");
    EXPECT_EQ(picture(map.getLevelButton(13)), "notOpen.png");
    EXPECT_EQ(map.getScrollView()->getContentOffset(), Vec2(0, -(corner(12).y - 500)));
    EXPECT_EQ(onMap("star_").size(), 33u);
}

// A node's box in window points, with its descendants (the marker's portrait and tag).
platform::Rect windowBox(const platform::Node* node) {
    const platform::Size size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2(0, 0)),
               b = node->convertToWorldSpace(Vec2(size.width, size.height));
    platform::Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    for (const platform::Node* child : node->getChildren()) {
        const platform::Rect inner = windowBox(child);
        const float x0 = std::min(box.getMinX(), inner.getMinX()),
                    y0 = std::min(box.getMinY(), inner.getMinY());
        const float x1 = std::max(box.getMaxX(), inner.getMaxX()),
                    y1 = std::max(box.getMaxY(), inner.getMaxY());
        box = platform::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return box;
}

bool share(const platform::Rect& a, const platform::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

std::string describe(const platform::Rect& r) {
    std::ostringstream text;
    text << "[" << r.getMinX() << "–" << r.getMaxX() << " × " << r.getMinY() << "–" << r.getMaxY() << "]";
    return text.str();
}

TEST_F(UIPropLayerTest, AtRestTheMarkerAndTheButtonsStandClearOfEachOtherAndOfTheBars) {
    // The shipped path with 100 levels, the player at each of them in turn, on the three window
    // shapes: the marker (also at the top of its bob) never covers its own, the next or the last
    // button, and no level button and not the marker stands under the top bar, the shop icon or
    // the back button, while the current button is inside the window, clear of the top bar.
    writeLevels(100);
    for (float height : {960.0f, 1136.0f, 1386.0f}) {
        Director::getInstance().setView(platform::View::create("test", platform::Size(640, height)));
        for (int current = 0; current < 100; ++current) {
            SCOPED_TRACE("height " + std::to_string(int(height)) + ", level " + std::to_string(current));
            finish(current);
            UIPropLayer& map = openMap();
            ASSERT_NE(map.getMarker(), nullptr);
            platform::Rect marker = windowBox(map.getMarker());
            marker.size.height += 10;
            for (int level : {current - 1, current, current + 1}) {
                if (const platform::Button* button = map.getLevelButton(level)) {
                    EXPECT_FALSE(share(marker, windowBox(button)))
                        << "the marker " << describe(marker) << " covers level " << level << "'s button";
                }
            }
            std::vector<const platform::Node*> bars = {map.getLivesButton(), map.getGoldButton(),
                                                       map.getShopButton(), map.getBackButton(),
                                                       map.getCountdownIcon()};
            for (platform::Node* child : map.getChildren()) {
                auto* button = dynamic_cast<platform::Button*>(child);
                if (button && picture(button) == "shop_clod_bg_2.png") bars.push_back(button);  // gold panel
            }
            for (const platform::Node* bar : bars) {
                const platform::Rect barBox = windowBox(bar);
                EXPECT_FALSE(share(marker, barBox)) << "the marker under " << describe(barBox);
                for (int level = 0; level < 100; ++level) {
                    const platform::Rect box = windowBox(map.getLevelButton(level));
                    EXPECT_FALSE(share(box, barBox)) << "level " << level << "'s button " << describe(box)
                                                     << " under " << describe(barBox);
                }
            }
            const platform::Rect here = windowBox(map.getLevelButton(current));
            EXPECT_GE(here.getMinY(), 20) << describe(here);
            EXPECT_LE(here.getMaxY(), height - 100) << describe(here);
        }
    }
}

TEST_F(UIPropLayerTest, AllLevelsFinishedLeaveNoMarkerAndNoScroll) {
    // All ten listed levels have a score, so no current level is left and the map reports −1.
    finish(10);
    UIPropLayer& map = openMap();
    EXPECT_EQ(map.getCurrentLevel(), -1);
    EXPECT_EQ(map.getMarker(), nullptr);
    EXPECT_EQ(map.getScrollView()->getContentOffset(), Vec2(0, 0));
    for (int level = 0; level < 10; ++level) EXPECT_EQ(picture(map.getLevelButton(level)), "finish.png");
}

TEST_F(UIPropLayerTest, ArrivalAfterPassingLevelFourWalksToLevelFiveAndOpensItsDialog) {
    finish(5);
    EGameData::getInstance()->init(4);
    UIPropLayer& map = openMap(false);
    platform::Button* fifth = map.getLevelButton(5);
    ASSERT_EQ(map.getNewLevelButton(), fifth);
    EXPECT_EQ(picture(fifth), "notOpen.png") << "shown locked until the marker arrives";
    EXPECT_FALSE(fifth->isTouchEnabled());
    ASSERT_NE(map.getMarker(), nullptr);
    const Vec2 from = UIPropLayer::markerPlace(corner(4)), to = UIPropLayer::markerPlace(corner(5));
    EXPECT_NEAR(map.getMarker()->getPosition().x, from.x, 3);
    stepSeconds(0.35f);
    const Vec2 halfway = (from + to) * 0.5f;
    EXPECT_NEAR(map.getMarker()->getPosition().x, halfway.x, 3);
    EXPECT_NEAR(map.getMarker()->getPosition().y, halfway.y, 3);
    stepSeconds(0.36f);
    EXPECT_NEAR(map.getMarker()->getPosition().x, to.x, 0.5f);
    EXPECT_TRUE(dialogs<UIStart>().empty()) << "the burst plays first";
    stepSeconds(3);
    ASSERT_EQ(dialogs<UIStart>().size(), 1u);
    EXPECT_EQ(dialogs<UIStart>()[0]->getLevel(), 5);
    EXPECT_EQ(EGameData::getInstance()->getNowLevel(), 5);
    EXPECT_EQ(picture(fifth), "nowPlay.png");
    EXPECT_TRUE(fifth->isTouchEnabled());
    stepSeconds(3);
    EXPECT_EQ(dialogs<UIStart>().size(), 1u) << "one dialog";
}

TEST_F(UIPropLayerTest, ArrivalAfterReplayingAnOlderLevelOpensTheMapNormally) {
    finish(5);
    EGameData::getInstance()->init(2);
    UIPropLayer& map = openMap(false);
    EXPECT_EQ(map.getNewLevelButton(), nullptr);
    EXPECT_EQ(picture(map.getLevelButton(5)), "nowPlay.png");
    EXPECT_EQ(map.getMarker()->getPosition(), UIPropLayer::markerPlace(corner(5)));
    stepSeconds(4);
    EXPECT_TRUE(dialogs<UIStart>().empty());
}

TEST_F(UIPropLayerTest, LivesShowOneOrTwoDigitsBeforeTheMaximum) {
    const struct {
        int lives;
        bool tens;
        const char* tensPicture;
        const char* unitsPicture;
        float unitsX;
    } cases[] = {{7, false, nullptr, "addTiliNum_7.png", 98},
                 {12, true, "addTiliNum_1.png", "addTiliNum_2.png", 98}};
    for (const auto& c : cases) {
        EManual::getInstance()->m_iLife = c.lives;
        UIPropLayer& map = openMap();
        platform::Sprite* tens = map.getLifeDigit(0);
        platform::Sprite* units = map.getLifeDigit(1);
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(tens->isVisible(), c.tens) << c.lives;
        if (c.tens) {
            EXPECT_EQ(tens->getPictureName(), c.tensPicture);
            EXPECT_EQ(tens->getPosition(), Vec2(86, top() - 45));
        }
        EXPECT_EQ(units->getPictureName(), c.unitsPicture) << c.lives;
        EXPECT_EQ(units->getPosition(), Vec2(c.unitsX, top() - 45)) << c.lives;
        EXPECT_FLOAT_EQ(units->getScale(), 1.3f);
    }
}

TEST_F(UIPropLayerTest, TheCountdownShowsTheTimeToTheNextLifeAndHidesAtThirty) {
    EManual* profile = EManual::getInstance();
    profile->m_iLife = 29;
    // A life takes 600 s, so 600 − 75 = 525 s remain, which is 8 minutes and 45 seconds.
    profile->m_iAddLifeTime = static_cast<int>(platform::Clock::now()) - 75;  // 525 s to go: 08:45
    UIPropLayer& map = openMap();
    const char* shown[4] = {"addTiliNum_0.png", "addTiliNum_8.png", "addTiliNum_4.png", "addTiliNum_5.png"};
    // The gap of 17 between the second and third digit, against 10 within each pair, leaves room
    // for the colon.
    const float xs[4] = {33, 43, 60, 70};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(map.getCountdownDigit(i), nullptr);
        EXPECT_TRUE(map.getCountdownDigit(i)->isVisible());
        EXPECT_EQ(map.getCountdownDigit(i)->getPictureName(), shown[i]) << i;
        EXPECT_EQ(map.getCountdownDigit(i)->getPosition(), Vec2(xs[i], top() - 70));
    }
    platform::Clock::advance(10);
    // The clock was moved by hand; these frames let the map read it and redraw. 515 s remain, so
    // only the tens of the seconds change.
    stepSeconds(0.2f);
    EXPECT_EQ(map.getCountdownDigit(3)->getPictureName(), "addTiliNum_5.png");
    EXPECT_EQ(map.getCountdownDigit(2)->getPictureName(), "addTiliNum_3.png") << "08:35";

    profile->m_iLife = 30;
    // Zero is far from the present, so the check below passes only if the map itself sets the time
    // while the lives are full.
    profile->m_iAddLifeTime = 0;
    stepSeconds(0.2f);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(map.getCountdownDigit(i)->isVisible());
    EXPECT_FALSE(map.getCountdownColon()->isVisible());
    EXPECT_FALSE(map.getCountdownIcon()->isVisible());
    EXPECT_EQ(profile->m_iAddLifeTime, static_cast<int>(platform::Clock::now()));
    // 700 s is more than one whole life's wait. The start time has to follow the clock, or a life
    // spent now would be given back at once.
    platform::Clock::advance(700);
    stepSeconds(0.2f);
    EXPECT_EQ(profile->m_iAddLifeTime, static_cast<int>(platform::Clock::now())) << "kept at now while full";
}

TEST_F(UIPropLayerTest, GoldShowsOnlyItsDigits) {
    EManual::getInstance()->m_iGold = 1205;
    UIPropLayer& map = openMap();
    const char* digits[4] = {"addTiliNum_1.png", "addTiliNum_2.png", "addTiliNum_0.png", "addTiliNum_5.png"};
    // Ten digit sprites exist, enough for any positive int. The unused ones are hidden, and the
    // used ones start at 520 and go on in steps of 12: 520, 532, 544, 556.
    for (int i = 0; i < 10; ++i) {
        platform::Sprite* digit = map.getGoldDigit(i);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->isVisible(), i < 4) << i;
        if (i < 4) {
            EXPECT_EQ(digit->getPictureName(), digits[i]);
            EXPECT_EQ(digit->getPosition(), Vec2(520 + 12.0f * i, top() - 35));
        }
    }
    // Going from four digits to two must hide sprites that were visible before, not just change
    // the pictures.
    EManual::getInstance()->m_iGold = 90;
    stepSeconds(0.2f);
    EXPECT_TRUE(map.getGoldDigit(1)->isVisible());
    EXPECT_FALSE(map.getGoldDigit(2)->isVisible());
}

TEST_F(UIPropLayerTest, TheFinishedAndTheCurrentLevelOpenTheirDialogsLockedLevelsNothing) {
    ESound::getInstance()->openEffect();
    // Levels 0 to 2 are finished, 3 is the current one and 4 to 9 are locked, so the taps cover a
    // level of each kind and the last one.
    finish(3);
    const struct {
        int level;
        bool opens;
    } taps[] = {{1, true}, {3, true}, {4, false}, {9, false}};
    for (const auto& t : taps) {
        UIPropLayer& map = openMap();
        // The recording goes on across the rounds, so the test compares the count before and after
        // the tap.
        const int clicks = audio().countFile("playEffect", "butMusic.mp3");
        tapNode(map.getLevelButton(t.level));
        std::vector<UIStart*> opened = dialogs<UIStart>();
        ASSERT_EQ(opened.size(), t.opens ? 1u : 0u) << t.level;
        EXPECT_EQ(audio().countFile("playEffect", "butMusic.mp3") - clicks, t.opens ? 1 : 0) << t.level;
        if (!t.opens) continue;
        EXPECT_EQ(opened[0]->getLevel(), t.level);
        EXPECT_EQ(EGameData::getInstance()->getNowLevel(), t.level);
        // 20 is the MaxStep that writeLevels() gives every level.
        EXPECT_EQ(EGameData::getInstance()->getStps(), 20) << "the level was loaded for the dialog";
    }
}

TEST_F(UIPropLayerTest, TheTopBarAndTheCornerLeadToTheShopTheLivesPopupAndTheTitle) {
    UIPropLayer& map = openMap();
    EXPECT_EQ(map.getLivesButton()->getPosition(), Vec2(103, top() - 35));
    EXPECT_EQ(map.getGoldButton()->getPosition(), Vec2(475, top() - 30));
    EXPECT_EQ(map.getShopButton()->getPosition(), Vec2(46, top() - 350)) << "in the left margin";
    EXPECT_EQ(map.getBackButton()->getPosition(), Vec2(40, 140));

    tapNode(map.getGoldButton());
    ASSERT_EQ(dialogs<EShopScene>().size(), 1u) << "the gold button";
    EXPECT_NE(dialogs<EShopScene>()[0]->getGoldPage(), nullptr) << "the gold button opens the gold tab";
    dialogs<EShopScene>()[0]->removeFromParent();
    tapNode(map.getShopButton());
    ASSERT_EQ(dialogs<EShopScene>().size(), 1u) << "the shop icon";
    EXPECT_NE(dialogs<EShopScene>()[0]->getItemPage(), nullptr) << "the shop icon opens the items";
    dialogs<EShopScene>()[0]->removeFromParent();

    tapNode(map.getLivesButton());
    ASSERT_EQ(dialogs<PopupLayer>().size(), 1u) << "the lives button";
    EXPECT_NE(dialogs<PopupLayer>()[0]->getCountdownDigit(0), nullptr) << "the lives form";
    dialogs<PopupLayer>()[0]->removeFromParent();
    platform::NotificationCenter::getInstance().postNotification(notice::kAddLives);
    EXPECT_EQ(dialogs<PopupLayer>().size(), 1u) << notice::kAddLives;
    dialogs<PopupLayer>()[0]->removeFromParent();

    tapNode(map.getBackButton());
    EXPECT_TRUE(titleIsNext()) << "the back button";
}

TEST_F(UIPropLayerTest, TheBackKeyReturnsToTheTitleAndALeftMapHearsNoLivesNotice) {
    UIPropLayer& map = openMap();
    Director::getInstance().getEventDispatcher().dispatchKey(UIPropLayer::kBackKey, false);
    EXPECT_TRUE(titleIsNext());
    // The switch to the title happens in this frame. The map lives on through m_map but no longer
    // runs, so the notice below would still reach it if it were listening.
    stepFrames(1);
    EXPECT_FALSE(map.isRunning());
    platform::NotificationCenter::getInstance().postNotification(notice::kAddLives);
    EXPECT_TRUE(dialogs<PopupLayer>().empty());
}

// Escape closes the topmost dialog over the map, whichever it is, and only then leaves.
TEST_F(UIPropLayerTest, EscapeClosesTheTopmostDialogBeforeItLeavesForTheTitle) {
    const struct {
        const char* what;
        std::function<void(UIPropLayer&)> open;
        std::function<std::size_t()> count;
    } cases[] = {
        {"the start dialog", [this](UIPropLayer& map) { tapNode(map.getLevelButton(0)); },
         [this] { return dialogs<UIStart>().size(); }},
        {"the shop", [this](UIPropLayer& map) { tapNode(map.getShopButton()); },
         [this] { return dialogs<EShopScene>().size(); }},
        {"the lives popup", [this](UIPropLayer& map) { tapNode(map.getLivesButton()); },
         [this] { return dialogs<PopupLayer>().size(); }},
    };
    for (const auto& c : cases) {
        UIPropLayer& map = openMap();
        c.open(map);
        stepSeconds(1);
        ASSERT_EQ(c.count(), 1u) << c.what;
        Director::getInstance().getEventDispatcher().dispatchKey(UIPropLayer::kBackKey, false);
        stepSeconds(1);
        EXPECT_EQ(c.count(), 0u) << c.what << " closes";
        EXPECT_FALSE(titleIsNext()) << c.what << ": the map stays";
    }
    Director::getInstance().getEventDispatcher().dispatchKey(UIPropLayer::kBackKey, false);
    EXPECT_TRUE(titleIsNext()) << "with no dialog, Escape goes to the title";
}

TEST_F(UIPropLayerTest, ABadPathFileIsOneLineAndLeavesTheLevelsOnBadEntriesOffTheMap) {
    const struct {
        const char* what;
        std::vector<std::string> path;
        std::vector<int> placed, unplaced;
    } cases[] = {
        {"27 positions", std::vector<std::string>(27, "100,100"), {0, 26, 28}, {27}},
        {"a word", {"abc,5", "120,200"}, {1, 9}, {0, 2, 28}},
        {"one number", {"120", "120,200", "1,2,3"}, {1}, {0, 2}},
        {"no file", {}, {}, {0, 1, 9}},
        {"29 positions", std::vector<std::string>(29, "100,100"), {0, 27, 28}, {}},
    };
    // More than 28 levels, so level 28 shows whether the second rise uses the same entries as the
    // first.
    writeLevels(30);
    for (const auto& c : cases) {
        std::vector<std::string> path = c.path;
        // Padding to 28 makes the length right, so only the bad entries themselves are at fault.
        // In the "a word" case entry 0 also takes level 28 off the map, and entry 2 is emptied
        // below.
        if (std::string(c.what) == "a word" || std::string(c.what) == "one number")
            path.resize(28, "200,300");
        if (std::string(c.what) == "a word") path[2] = "";
        if (std::string(c.what) == "no file") {
            // The file is overwritten and not left out, because the data pack's own path file
            // would otherwise be found next.
            writeFile("level/checkPoing.xml", "not a property list");
        } else {
            writePath(path);
        }
        // Starts before the map is opened, so it catches what is logged while the files are read.
        // A file with several bad entries still has to give a single line.
        platform::LogCapture log;
        UIPropLayer& map = openMap();
        EXPECT_EQ(log.count("Level map: 'level/checkPoing.xml'", platform::LogLevel::Error), 1) << c.what;
        for (int level : c.placed)
            EXPECT_NE(map.getLevelButton(level), nullptr) << c.what << " level " << level;
        for (int level : c.unplaced)
            EXPECT_EQ(map.getLevelButton(level), nullptr) << c.what << " level " << level;
        // In three of the cases the current level 0 has no button, and the map still has to run on
        // for half a second.
        stepSeconds(0.5f);
    }
}

TEST_F(UIPropLayerTest, LevelsTheLevelFileListsButLacksStayLocked) {
    // In the first case five finished levels would make level 5 current, but the file does not
    // hold it, so there is none. In the second, the four listed levels get buttons and the two
    // extra ones are ignored.
    const struct {
        const char* what;
        int listed, held, finished;
        int buttons;
        int current;
    } cases[] = {
        {"three missing, the current among them", 8, 5, 5, 8, -1},
        {"more held than listed", 4, 6, 1, 4, 1},
        {"a negative count", -3, 2, 0, 0, -1},
    };
    for (const auto& c : cases) {
        writeLevels(c.listed, c.held);
        finish(c.finished);
        platform::LogCapture log;
        UIPropLayer& map = openMap();
        EXPECT_EQ(log.count("Level map: 'level/levelPoint.xml'", platform::LogLevel::Error), 1) << c.what;
        // Compared as yes or no: without a playable current level, either the index is negative or
        // the marker is missing.
        EXPECT_EQ(map.getCurrentLevel() >= 0 && map.getMarker() != nullptr, c.current >= 0) << c.what;
        int buttons = 0;
        // Goes past every listed count, so a button beyond the list would be counted too.
        // getLevelButton() has to answer null for such a level.
        for (int level = 0; level < 10; ++level) {
            platform::Button* button = map.getLevelButton(level);
            if (!button) continue;
            ++buttons;
            if (level >= c.held) {
                EXPECT_EQ(picture(button), "notOpen.png") << c.what << " level " << level;
                EXPECT_EQ(numberAt(level), "") << c.what << " level " << level;
            }
        }
        EXPECT_EQ(buttons, c.buttons) << c.what;
        if (c.current >= 0) {
            EXPECT_EQ(picture(map.getLevelButton(c.current)), "nowPlay.png") << c.what;
        }
    }
}

}  // namespace
