// The map itself: its geometry read from the data files, the pictures, the level buttons with
// their stars and numbers, the stepping stones between them and the player's marker.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/ScreenKit.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/LevelFile.h"
#include "meta/UIPropLayer.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "platform/scene/Armature.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kButtonZ = 999;
constexpr int kNumberZ = 1000;
constexpr int kStarZ = 1000;
constexpr int kMarkerZ = 10000;
constexpr int kStoneZ = 2;
constexpr int kHighlightZ = 1;
constexpr float kStarScale = 0.22f;
const Vec2 kPassedTickOffset(40, 84);
constexpr float kWalkSeconds = 0.7f;
// The marker (the star with the portrait and its "You" tag to the right) stands beside the
// current button, level with its middle, on the side with more room: above it, where it used to
// stand, it reached into the next level's button, which is only about 110 higher.
constexpr float kMarkerBesideLeft = -90;   // from the button's corner, when left of it
constexpr float kMarkerBesideRight = 114;  // when right of it
constexpr float kMarkerRise = 36;
// The marker's drawn extent around its position: the star (60 × 60), the portrait and tag.
constexpr float kMarkerLeft = 30, kMarkerRight = 82, kMarkerBelow = 30, kMarkerAbove = 56;
constexpr float kMarkerBob = 10;  // ballMove lifts it this far
// At rest the current button stands at least this far above the window's bottom edge and below
// its top edge (under the top bar).
constexpr float kRestBottomMargin = 24;
constexpr float kRestTopMargin = 110;
constexpr float kRestSearch = 1200;  // how far the rest offset may move from the usual one
constexpr float kRestStep = 4;
const Vec2 kHighlightOffset(40, 35);
// A level button is 80 × 72 with its corner at the level's position.
const Vec2 kButtonCentre(40, 36);
constexpr float kStoneClearance = 46;  // from a button's centre
constexpr float kStoneSpacing = 24;
// More levels than this would be more map than memory: a level file claiming them is bad.
constexpr int kMostLevels = 5000;

// "x,y" as two whole numbers: fields split on "," with empty ones skipped, each all digits
// after an optional sign (atoi would take "abc" for 0 and put the level in a corner).
bool parsePoint(const std::string& text, Vec2* point) {
    // Collected first and counted at the end, so one number or three are refused, while
    // ",120,,340" passes as 120 and 340. The point is written only on success.
    std::vector<long> fields;
    size_t start = 0;
    // The `<=` gives the text after the last comma its turn. With "12,34" the first pass ends at
    // the comma and sets start to 3; the second finds no comma, takes "34" and sets start to 6,
    // past the size of 5, which ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string field = text.substr(start, comma - start);
        start = comma + 1;
        if (field.empty()) continue;
        // strtol reports overflow through errno but does not clear it on success, so an old ERANGE
        // would make a good number look bad.
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(field.c_str(), &end, 10);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        // Refuses a field without digits, one with text behind the number, and values beyond a
        // million either way. Blanks around a number are accepted: strtol skips the leading ones
        // and the loop above the trailing ones.
        if (end == field.c_str() || *end != '\0' || errno == ERANGE || std::labs(value) > 1000000)
            return false;
        fields.push_back(value);
    }
    if (fields.size() != 2) return false;
    *point = Vec2(static_cast<float>(fields[0]), static_cast<float>(fields[1]));
    return true;
}

}  // namespace

// --- LevelMapLayout

int LevelMapLayout::pageCount(int levels) {
    // Five pages per 51 levels, rounded down, plus 0 to 2 depending on the remainder, plus one.
    // For 60 levels the remainder 9 adds 1 and 300 / 51 gives 5, so the map has 5 + 1 + 1 = 7
    // pages. Zero or a negative count gives one page.
    const int n = std::max(0, levels);
    const int rest = n % 51;
    const int extra = rest >= 17 && rest <= 33 ? 2 : (rest >= 1 && rest <= 16 ? 1 : 0);
    return 5 * n / 51 + extra + 1;
}

LevelMapLayout LevelMapLayout::read() {
    LevelMapLayout layout;
    const platform::ValueMap paths = platform::PlistReader::readDictionary(kPathFile);
    auto list = paths.find("checkPoing");
    const platform::ValueVector none;
    const platform::ValueVector& entries = list == paths.end() ? none : list->second.asValueVector();
    layout.path.assign(kPathLength, Vec2());
    layout.pathValid.assign(kPathLength, false);
    int bad = 0;
    for (int i = 0; i < kPathLength; ++i) {
        if (i < static_cast<int>(entries.size()) && entries[i].getType() == platform::Value::Type::String &&
            parsePoint(entries[i].asString(), &layout.path[i])) {
            layout.pathValid[i] = true;
        } else {
            ++bad;
        }
    }
    if (bad > 0) {
        platform::logError(
            "Level map: '%s' holds %zu positions, %d of the 28 it needs are missing or not two "
            "numbers; the levels standing there are left off the map",
            kPathFile, entries.size(), bad);
    } else if (entries.size() > static_cast<size_t>(kPathLength)) {
        platform::logError("Level map: '%s' holds %zu positions; the map uses the first 28", kPathFile,
                           entries.size());
    }

    const LevelFile file = LevelFile::read(EGameData::kLevelFile);
    const int listed = file.levelCount();
    layout.levels = std::clamp(listed, 0, kMostLevels);
    layout.missing.assign(layout.levels, false);
    layout.starScores.assign(layout.levels, {});
    int absent = 0;
    for (int i = 0; i < layout.levels; ++i) {
        const platform::ValueMap* level = file.level(i);
        if (!level) {
            layout.missing[i] = true;
            ++absent;
            continue;
        }
        layout.starScores[i] = LevelFile::numbers(*level, "starScore");
    }
    std::string fault;
    if (listed != layout.levels) {
        fault = layout.levels > 0
                    ? "the map shows levels 0 to " + std::to_string(layout.levels - 1) + " at most"
                    : std::string("the map shows no level");
    } else if (absent > 0) {
        fault = std::to_string(absent) + " of those levels are missing and stay locked";
    } else if (file.level(listed)) {
        fault = "it holds more levels; the map shows the first " + std::to_string(listed);
    }
    if (!fault.empty()) {
        platform::logError("Level map: '%s' says \"MaxLevel\" %d but %s", EGameData::kLevelFile, listed,
                           fault.c_str());
    }
    return layout;
}

bool LevelMapLayout::position(int level, Vec2* at) const {
    if (level < 0 || path.size() != static_cast<size_t>(kPathLength)) return false;
    const int entry = level % kPathLength;
    if (!pathValid[entry]) return false;
    *at = path[entry] + Vec2(0, kApron + kPathRise * static_cast<float>(level / kPathLength));
    return true;
}

// --- the map of UIPropLayer

void UIPropLayer::buildMap(const LevelMapLayout& layout, bool normal) {
    using namespace platform;
    const Size visible = Director::getInstance().getVisibleSize();
    const int pages = LevelMapLayout::pageCount(layout.levels);
    m_pScrollView = ScrollView::create(visible);
    m_pScrollView->retain();
    m_pScrollView->setAnchorPoint(Vec2(0, 0));
    m_pScrollView->setPosition(0, 0);
    m_pScrollView->setInnerContainerSize(
        Size(visible.width, pages * LevelMapLayout::kPageHeight + LevelMapLayout::kApron));
    m_pScrollView->setTouchEnabled(true);
    auto addPicture = [this](int picture, float y) {
        Sprite* page = Sprite::create("map_" + std::to_string(picture) + ".jpg");
        page->setAnchorPoint(Vec2(0, 0));
        page->setPosition(0, y + LevelMapLayout::kApron);
        m_pScrollView->addChild(page);
    };
    addPicture(LevelMapLayout::kPictures, -LevelMapLayout::kPageHeight);
    for (int k = 0; k <= pages; ++k)
        addPicture(k % LevelMapLayout::kPictures + 1, LevelMapLayout::kPageHeight * k);
    addChild(m_pScrollView);

    EManual* profile = EManual::getInstance();
    m_iCurrentLevel = profile->firstUnpassedLevel();
    if (m_iCurrentLevel >= layout.levels) m_iCurrentLevel = -1;
    m_vecLevelButtons.assign(layout.levels, nullptr);
    addStones(layout);
    Vec2 last(0, 0);
    for (int i = 0; i < layout.levels; ++i) addLevel(layout, i, !normal, &last);
}

void UIPropLayer::addLevel(const LevelMapLayout& layout, int level, bool arrival, Vec2* last) {
    using namespace platform;
    Vec2 pos;
    if (!layout.position(level, &pos)) return;
    EManual* profile = EManual::getInstance();
    auto best = profile->m_mapLevelScore.find(level);
    const bool playable = !layout.missing[level];
    const bool finished = playable && best != profile->m_mapLevelScore.end();
    const bool current = playable && !finished && level == m_iCurrentLevel;

    Button* button = Button::create();
    Node* map = m_pScrollView;
    auto onStart = [this](Ref* sender, TouchType type) { startClick(sender, type); };
    if (finished) {
        button->loadTextures("finish.png", "finish.png", "finish.png", TextureResType::PLIST);
        button->addTouchEventListener(onStart);
        const std::vector<int>& thresholds = layout.starScores[level];
        auto earned = [&](int n) {
            return n <= static_cast<int>(thresholds.size()) && best->second >= thresholds[n - 1];
        };
        if (earned(1)) {
            for (int n = 1; n <= 3; ++n) {
                static const Vec2 kStarPlaces[3] = {Vec2(6, 75), Vec2(36, 90), Vec2(66, 75)};
                Sprite* star = screen::addPicture(
                    map, screen::digitFrame(earned(n) ? "star_1_%d.png" : "star_0_%d.png", n),
                    pos + kStarPlaces[n - 1], kStarZ);
                if (star) star->setScale(kStarScale);
            }
        } else {
            // Passed without a star: a tick, so it never reads as a level still to play.
            screen::addPicture(map, "Point_finish.png", pos + kPassedTickOffset, kStarZ);
        }
        *last = pos;
    } else if (current) {
        button->loadTextures("nowPlay.png", "nowPlay.png", "nowPlay.png", TextureResType::PLIST);
        button->addTouchEventListener(onStart);
        m_pScrollView->setContentOffset(Vec2(0, pos.y >= 500 ? -(pos.y - 500) : 0));
        const bool walk = arrival && EGameData::getInstance()->getNowLevel() == level - 1;
        if (walk) {
            m_pNewLevelButton = button;
            button->loadTextures("notOpen.png", "notOpen.png", "notOpen.png", TextureResType::PLIST);
        }
        addMarker(markerPlace(pos), markerPlace(*last), walk);
        Armature* highlight = Armature::create("xzgq");
        highlight->setPosition(pos + kHighlightOffset);
        map->addChild(highlight, kHighlightZ);
        highlight->getAnimation()->play("Animation1");
    } else {
        button->loadTextures("notOpen.png", "notOpen.png", "notOpen.png", TextureResType::PLIST);
    }
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(pos);
    // The level the marker walks to opens once it has arrived.
    button->setTouchEnabled(button != m_pNewLevelButton);
    button->setVisible(true);
    button->setTag(level);
    map->addChild(button, kButtonZ);
    m_vecLevelButtons[level] = button;

    if (finished || current) {
        const std::vector<int> digits = screen::decimalDigits(level + 1);
        const float c = digits.size() == 1 ? 2 : -5;
        for (size_t k = 0; k < digits.size(); ++k) {
            Sprite* digit =
                screen::addPicture(map, screen::digitFrame("start_num%d.png", digits[k]),
                                   Vec2(pos.x + 23 + 15 * static_cast<float>(k) + c, pos.y), kNumberZ);
            if (digit) digit->setAnchorPoint(Vec2(0, 0));
        }
    }
}

void UIPropLayer::addMarker(const Vec2& at, const Vec2& from, bool walk) {
    using namespace platform;
    m_pMarker = Sprite::createWithSpriteFrameName("start_fireBall.png");
    if (Sprite* portrait = screen::addPicture(m_pMarker, "yourself.png", Vec2(80, 30), 0)) {
        screen::addPicture(portrait, "you.png", Vec2(30, 70), 0);
    }
    m_pMarker->setPosition(walk ? from : at);
    m_pScrollView->addChild(m_pMarker, kMarkerZ);
    if (walk) {
        m_pMarker->runAction(Sequence::create(MoveTo::create(kWalkSeconds, at),
                                              CallFuncN::create([this](Node* node) { moveEnd(node); })));
    } else {
        m_pMarker->runAction(Sequence::create(DelayTime::create(0.1f),
                                              CallFuncN::create([this](Node* node) { ballMove(node); })));
    }
}

void UIPropLayer::addStones(const LevelMapLayout& layout) {
    // The pictures repeat at another height than the positions, so the path between two
    // levels is laid by the map: a few stones from one button towards the next.
    for (int i = 0; i + 1 < layout.levels; ++i) {
        Vec2 from, to;
        // A stretch needs both its ends, so a level without a place leaves a gap in the stones on
        // either side of it.
        if (!layout.position(i, &from) || !layout.position(i + 1, &to)) continue;
        from = from + kButtonCentre;
        to = to + kButtonCentre;
        const Vec2 gap = to - from;
        const float length = std::hypot(gap.x, gap.y);
        // What is left between the clearances of the two buttons. Centres 140 apart leave 140 - 92
        // = 48, which gives two stones, at 46 + 12 = 58 and 46 + 36 = 82 along the line.
        const float free = length - 2 * kStoneClearance;
        // Buttons this close get no stones. Past this line the length is above 92, so the division
        // by it below cannot be by zero.
        if (free <= 0) continue;
        // A short stretch still gets one stone: 10 free units round to 0, and the minimum of 1
        // puts a single stone in the middle.
        const int stones = std::max(1, static_cast<int>(std::lround(free / kStoneSpacing)));
        for (int s = 0; s < stones; ++s) {
            const float along =
                kStoneClearance + free * (static_cast<float>(s) + 0.5f) / static_cast<float>(stones);
            const Vec2 at = from + gap * (along / length);
            platform::Sprite* stone = screen::addPicture(m_pScrollView, "map_stone.png", at, kStoneZ);
            if (stone && s % 2 == 1) stone->setScale(0.85f);
        }
    }
}

platform::Vec2 UIPropLayer::markerPlace(const Vec2& corner) {
    const bool left = corner.x + kButtonCentre.x > 320;
    return corner + Vec2(left ? kMarkerBesideLeft : kMarkerBesideRight, kMarkerRise);
}

platform::Rect UIPropLayer::markerBox(const Vec2& at) {
    return platform::Rect(at.x - kMarkerLeft, at.y - kMarkerBelow, kMarkerLeft + kMarkerRight,
                          kMarkerBelow + kMarkerAbove + kMarkerBob);
}

bool UIPropLayer::overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

void UIPropLayer::keepClear(platform::Node* node) {
    if (node) m_vecHudBoxes.push_back(node->getBoundingBox());
}

bool UIPropLayer::clearAtRest(float offsetY) const {
    using platform::Rect;
    const float height = platform::Director::getInstance().getVisibleSize().height;
    for (size_t level = 0; level < m_vecLevelButtons.size(); ++level) {
        const platform::Button* button = m_vecLevelButtons[level];
        if (!button) continue;
        Rect box = button->getBoundingBox();
        box.origin.y += offsetY;
        if (static_cast<int>(level) == m_iCurrentLevel &&
            (box.getMinY() < kRestBottomMargin || box.getMaxY() > height - kRestTopMargin))
            return false;
        if (box.getMaxY() <= 0 || box.getMinY() >= height) continue;
        for (const Rect& hud : m_vecHudBoxes) {
            if (overlaps(box, hud)) return false;
        }
    }
    if (m_pMarker) {
        Rect box = markerBox(m_pMarker->getPosition());
        box.origin.y += offsetY;
        for (const Rect& hud : m_vecHudBoxes) {
            if (overlaps(box, hud)) return false;
        }
    }
    return true;
}

void UIPropLayer::settleScroll() {
    if (!m_pScrollView || m_iCurrentLevel < 0) return;
    const platform::Button* current = getLevelButton(m_iCurrentLevel);
    if (!current) return;
    // The usual rest: the current button 500 above the window's bottom edge. Where a button
    // (or the marker) would then stand under the top bar or a corner button, the nearest offset
    // that leaves everything clear is taken instead.
    const float y = current->getPositionY();
    const float design = y >= 500 ? -(y - 500) : 0;
    const float lowest = std::min(
        0.0f, m_pScrollView->getContentSize().height - m_pScrollView->getInnerContainerSize().height);
    for (float shift = 0; shift <= kRestSearch; shift += kRestStep) {
        for (float offset : {design - shift, design + shift}) {
            if (offset > 0 || offset < lowest || !clearAtRest(offset)) continue;
            m_pScrollView->setContentOffset(Vec2(0, offset));
            return;
        }
    }
    m_pScrollView->setContentOffset(Vec2(0, design));
}

platform::Button* UIPropLayer::getLevelButton(int level) const {
    // Accepts numbers outside the map, and the vector is empty until buildMap has filled it.
    if (level < 0 || level >= static_cast<int>(m_vecLevelButtons.size())) return nullptr;
    return m_vecLevelButtons[level];
}
