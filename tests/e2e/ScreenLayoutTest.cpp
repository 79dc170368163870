// The pictures of the pack at the places the screens put them: on the level screen, the
// title, the map's top bar and the lives popup every element stands clear of the others (the
// map's buttons at rest are checked on the real map, in the map's own test), on
// the three screen heights a 640-point-wide phone can have. Each element's box is the part
// of its picture that is drawn (alpha above 1/16), read from the atlas texture, so a picture
// that has grown into its neighbour's place is caught wherever it is used.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "support/PlatformTest.h"

namespace {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // points, y up
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

bool overlap(const Box& a, const Box& b) {
    const float e = 0.01f;
    return a.x0 < b.x1 - e && b.x0 < a.x1 - e && a.y0 < b.y1 - e && b.y0 < a.y1 - e;
}

bool inside(const Box& inner, const Box& outer) {
    const float e = 0.51f;
    return inner.x0 >= outer.x0 - e && inner.x1 <= outer.x1 + e && inner.y0 >= outer.y0 - e &&
           inner.y1 <= outer.y1 + e;
}

std::string describe(const Box& b) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f–%.1f × %.1f–%.1f]", b.x0, b.x1, b.y0, b.y1);
    return text;
}

// A frame's size and its drawn part, in frame pixels with y up from the bottom edge.
struct Picture {
    int width = 0, height = 0;
    Box drawn;
};

class Pictures {
public:
    // Reads every frame of the atlases and measures its drawn part in the texture.
    void load(const std::vector<std::string>& atlases) {
        for (const std::string& atlas : atlases) {
            std::string texturePath = platform::FileUtils::getInstance().fullPathForFilename(atlas + ".png");
            SDL_Surface* loaded = IMG_Load(texturePath.c_str());
            ASSERT_NE(loaded, nullptr) << atlas << ".png";
            SDL_Surface* texture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            ASSERT_NE(texture, nullptr);
            platform::ValueMap list = platform::PlistReader::readDictionary(atlas + ".plist");
            for (const auto& [name, frame] : list["frames"].asValueMap()) {
                int x = 0, y = 0, w = 0, h = 0;
                std::string rect = frame.asValueMap().at("frame").asString();
                ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << name;
                m_pictures[name] = measure(texture, x, y, w, h);
            }
            SDL_FreeSurface(texture);
        }
    }

    // The frame, or the union of a "%d" family over `values` (one size, several digits).
    Picture get(const std::string& name, const std::vector<int>& values = {}) const {
        std::vector<std::string> names;
        if (values.empty()) {
            names.push_back(name);
        } else {
            for (int v : values) {
                std::string expanded = name;
                expanded.replace(expanded.find("%d"), 2, std::to_string(v));
                names.push_back(expanded);
            }
        }
        Picture all;
        bool first = true;
        for (const std::string& n : names) {
            auto found = m_pictures.find(n);
            if (found == m_pictures.end()) {
                ADD_FAILURE() << n << " is not in the atlases";
                return all;
            }
            const Picture& p = found->second;
            if (first) {
                all = p;
            } else {
                EXPECT_TRUE(p.width == all.width && p.height == all.height)
                    << n << " differs in size from its family";
                all.drawn = Box{std::min(all.drawn.x0, p.drawn.x0), std::min(all.drawn.y0, p.drawn.y0),
                                std::max(all.drawn.x1, p.drawn.x1), std::max(all.drawn.y1, p.drawn.y1)};
            }
            first = false;
        }
        return all;
    }

private:
    static Picture measure(const SDL_Surface* texture, int fx, int fy, int w, int h) {
        Picture p;
        p.width = w;
        p.height = h;
        int x0 = w, y0 = h, x1 = -1, y1 = -1;  // texture rows, y down
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const Uint8*>(texture->pixels) + (fy + y) * texture->pitch + fx * 4;
            for (int x = 0; x < w; ++x) {
                if (row[x * 4 + 3] <= 16) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 >= 0) p.drawn = Box{float(x0), float(h - 1 - y1), float(x1 + 1), float(h - y0)};
        return p;
    }

    std::map<std::string, Picture> m_pictures;
};

// Where an element stands and how it relates to the others.
enum class Role {
    Foreground,  // clear of every other group and of the board
    OverBoard,   // clear of every other group; shown over the (dimmed) board
    Backdrop,    // behind the others, but drawn over the board's tiles: clear of the board
};

struct Element {
    std::string label;
    std::string group;     // elements of one group belong together and may overlap
    std::string scenario;  // "" or the kind of level it exists on; other scenarios never meet it
    Role role = Role::Foreground;
    Box box;
    std::string within;  // label of the element that must hold this one, or ""
};

// Where a picture lands: its anchor point at (x, y), scaled.
Box place(const Picture& p, float ax, float ay, float x, float y, float scale = 1) {
    float left = x - ax * p.width * scale, bottom = y - ay * p.height * scale;
    return Box{left + p.drawn.x0 * scale, bottom + p.drawn.y0 * scale, left + p.drawn.x1 * scale,
               bottom + p.drawn.y1 * scale};
}

// The same, scaled apart in x and y.
Box placeStretched(const Picture& p, float ax, float ay, float x, float y, float sx, float sy) {
    float left = x - ax * p.width * sx, bottom = y - ay * p.height * sy;
    return Box{left + p.drawn.x0 * sx, bottom + p.drawn.y0 * sy, left + p.drawn.x1 * sx,
               bottom + p.drawn.y1 * sy};
}

// A box grown by `margin` on every side: an element that must keep that far from the others.
Box withMargin(const Box& b, float margin) {
    return Box{b.x0 - margin, b.y0 - margin, b.x1 + margin, b.y1 + margin};
}

class ScreenLayout : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        m_pictures.load({"ItemRes", "Guide", "cuizhi1", "cuizhi2", "SuccessFail", "gift"});
    }

    void add(const std::string& label, const std::string& group, const Box& box, Role role = Role::Foreground,
             const std::string& scenario = "", const std::string& within = "") {
        m_elements.push_back(Element{label, group, scenario, role, box, within});
    }

    // Checks every pair, the board, the screen's sides and bottom and the holders.
    void expectClear(const std::string& screen, const Box* board, float height) {
        std::map<std::string, Box> byLabel;
        for (const Element& e : m_elements) byLabel[e.label] = e.box;
        for (size_t i = 0; i < m_elements.size(); ++i) {
            const Element& a = m_elements[i];
            EXPECT_FALSE(a.box.empty()) << screen << ": " << a.label << " draws nothing";
            if (a.role != Role::Backdrop) {
                EXPECT_TRUE(a.box.x0 >= -0.01f && a.box.x1 <= 640.01f && a.box.y0 >= -0.01f)
                    << screen << ": " << a.label << " " << describe(a.box) << " is cut by the screen's edge";
                // What stands above the top edge is cut off; a picture meant to hang from
                // the top may start there, but the rest must show.
                EXPECT_LT(a.box.y0, height) << screen << ": " << a.label << " is above the screen";
            }
            if (board && a.role != Role::OverBoard) {
                EXPECT_FALSE(overlap(a.box, *board)) << screen << ": " << a.label << " " << describe(a.box)
                                                     << " covers the board " << describe(*board);
            }
            if (!a.within.empty()) {
                EXPECT_TRUE(inside(a.box, byLabel[a.within]))
                    << screen << ": " << a.label << " " << describe(a.box) << " sticks out of " << a.within
                    << " " << describe(byLabel[a.within]);
            }
            for (size_t j = i + 1; j < m_elements.size(); ++j) {
                const Element& b = m_elements[j];
                if (a.group == b.group || a.role == Role::Backdrop || b.role == Role::Backdrop) continue;
                if (!a.scenario.empty() && !b.scenario.empty() && a.scenario != b.scenario) continue;
                EXPECT_FALSE(overlap(a.box, b.box)) << screen << ": " << a.label << " " << describe(a.box)
                                                    << " overlaps " << b.label << " " << describe(b.box);
            }
        }
    }

    Pictures m_pictures;
    std::vector<Element> m_elements;
};

const std::vector<int> kDigits = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST_F(ScreenLayout, LevelScreenElementsStandClearOfEachOtherAndOfTheBoard) {
    for (float H : {960.0f, 1136.0f, 1386.0f}) {
        m_elements.clear();
        Box board{27.5f, H / 2 - 344.5f, 612.5f, H / 2 + 240.5f};
        // Above 1136 points the two bars come in from the window's edges by half the extra.
        const float foot = std::max(0.0f, (H - 1136) / 2), top = H - foot;
        auto pic = [&](const std::string& name, const std::vector<int>& values = {}) {
            return m_pictures.get(name, values);
        };

        add("header", "header", place(pic("bg_1.png"), 0.5f, 0.5f, 320, top - 170), Role::Backdrop);
        Picture bar = pic("fight_bg_down.png");
        add("bottom bar", "bottom bar", place(bar, 0.5f, 0.5f, 320, foot + 149), Role::Backdrop);

        // On a tall window the sky, the steps tab and the score bar reach on up to the top and
        // the shelf on down to the bottom (16-point pictures stretched).
        if (foot > 0) {
            auto strip = [&](const char* name, float x, float from, float to) {
                return placeStretched(pic(name), 0.5f, 0.5f, x, (from + to) / 2, 1, (to - from) / 16 + 0.01f);
            };
            add("sky above", "header", strip("bg_1_top.png", 320, top - 2, H), Role::Backdrop);
            add("steps tab above", "steps", strip("lastStep_top.png", 580, top + 31, H));
            add("score frame above", "score", strip("starScore_bg_top.png", 618, top - 1, H));
            add("shelf below", "bottom bar", strip("fight_bg_down_foot.png", 320, 0, foot + 4),
                Role::Backdrop);
        }

        // Steps left: the tab and one, two or three digits on it (three drawn at 0.8).
        add("steps tab", "steps", place(pic("lastStep.png"), 0.5f, 0.5f, 580, top - 18));
        Picture stepDigit = pic("start_step_%d.png", kDigits);
        const struct {
            const char* label;
            float x, scale;
        } stepDigits[] = {{"single digit", 580, 1},
                          {"tens", 572.5f, 1},
                          {"units", 587.5f, 1},
                          {"hundreds of three", 568, 0.8f},
                          {"units of three", 592, 0.8f}};
        for (const auto& d : stepDigits)
            add(std::string("steps: ") + d.label, "steps",
                place(stepDigit, 0.5f, 0.5f, d.x, top - 50, d.scale), Role::Foreground, "", "steps tab");

        // The score bar, its glow at the start and near the full mark, and the star marks
        // (two-star and one-star scores at a third and two thirds of the three-star score).
        add("score frame", "score", place(pic("starScore_bg.png"), 0, 1, 600, top));
        add("score fill", "score", place(pic("starScore_blood.png"), 0, 1, 605, top + 4));
        add("score glow at start", "score", place(pic("starScore_guang.png"), 0.5f, 0.5f, 625, top - 5));
        add("score glow at 99 %", "score",
            place(pic("starScore_guang.png"), 0.5f, 0.5f, 627 - 99 * 5 / 100.0f, top - 99 * 235 / 100.0f));
        add("one-star mark", "score", place(pic("starScore_small1.png"), 0.5f, 0.5f, 622, top - 78));
        add("two-star mark", "score", place(pic("starScore_small1.png"), 0.5f, 0.5f, 622, top - 156));
        add("three-star mark", "score", place(pic("starScore_big1.png"), 0.5f, 0.5f, 617, top - 218));

        // The running score under the steps tab: seven digits on their plate.
        add("score plate", "score number", place(pic("ui_game_score_bg.png"), 0.5f, 0.5f, 546, top - 88));
        for (int i = 0; i < 7; ++i)
            add("score digit " + std::to_string(i), "score number",
                place(pic("num_score_%d.png", kDigits), 0.5f, 0.5f, 584 - 13.0f * i, top - 88),
                Role::Foreground, "", "score plate");

        // Four targets: each row's icon (a piece, the fruit or the monster), two digits or the tick.
        for (int t = 0; t < 4; ++t) {
            std::string group = "target " + std::to_string(t);
            float y = top - 40 - 53 * t;
            add(group + " piece icon", group, place(pic("item_star_8_0.png"), 0.5f, 0.5f, 39, y, 0.76f));
            add(group + " fruit icon", group, place(pic("item_star_1001_0.png"), 0.5f, 0.5f, 39, y, 0.38f));
            add(group + " monster icon", group, place(pic("monster1.png"), 0.5f, 0.5f, 39, y, 0.38f));
            for (int j = 0; j < 3; ++j)
                add(group + " digit " + std::to_string(j), group,
                    place(pic("point_num%d.png", kDigits), 0.5f, 0.5f, 80 + 19.0f * j, top - 45 - 53 * t));
            add(group + " tick", group, place(pic("Point_finish.png"), 0.5f, 0.5f, 90, top - 45 - 53 * t));
        }

        // A monster level: the monster at each of its scales with its badge on its top left
        // corner, and its bar (the right half slides left as the monster weakens).
        Picture monster = pic("monster%d.png", {0, 1, 2});
        for (float scale : {0.8f, 0.9f, 1.0f}) {
            std::string s = std::to_string(scale).substr(0, 3);
            add("monster at " + s, "monster", place(monster, 0.5f, 0, 320, top - 190, scale),
                Role::Foreground, "monster");
            add("ignore badge at " + s, "monster",
                place(pic("monsterIngore.png"), 0.5f, 0.5f, 320 - monster.width * scale / 2,
                      top - 190 + monster.height * scale, scale),
                Role::Foreground, "monster");
        }
        add("monster bar", "monster bar", place(pic("boold_left_bg.png"), 0.5f, 0.5f, 318, top - 38),
            Role::Foreground, "monster");
        add("monster bar left", "monster bar", place(pic("boold_left.png"), 0.5f, 0.5f, 280, top - 40),
            Role::Foreground, "monster");
        for (float x : {355.0f, 224.0f})
            add("monster bar right at " + std::to_string(int(x)), "monster bar",
                place(pic("boold_right.png"), 0.5f, 0.5f, x, top - 40), Role::Foreground, "monster");

        // A level without monsters: the mascot where it starts and at both ends of its hops.
        for (float x : {330.0f, 230.0f, 429.0f})
            add("mascot at " + std::to_string(int(x)), "mascot",
                place(pic("tumbi%d.png", {0, 1, 3, 4}), 0.5f, 0, x, top - 190), Role::Foreground, "mascot");

        // The item bar: five slots at their full scale 0.7, each with its button and badge,
        // in a row with the gear; the other settings on the pause menu, shown over the (paused,
        // dimmed) board.
        float barLeft = 320 - bar.width / 2.0f, barBottom = foot + 149 - bar.height / 2.0f;
        Picture slot = pic("ui_game_item_0.png");
        for (int i = 0; i < 5; ++i) {
            std::string group = "item " + std::to_string(i);
            const float s = 0.7f;
            float slotLeft = barLeft + 159 + 106 * i - slot.width * s / 2, slotBottom = barBottom + 22;
            add(group + " slot", group, place(slot, 0, 0, slotLeft, slotBottom, s));
            Picture button = pic("ui_game_item_0_%d.png", {i});
            Box face = place(button, 0.5f, 0, slotLeft + slot.width * s / 2, slotBottom + 4 * s, s);
            add(group + " button", group, face, Role::Foreground, "", group + " slot");
            add(group + " badge", group,
                place(pic("ui_item_num.png"), 0.5f, 0.5f, slotLeft + (button.width - 9) * s,
                      slotBottom + 9 * s, s));
            if (i > 0)
                add(group + " locked button", group,
                    place(pic("ui_game_item_0_%d_false.png", {i}), 0.5f, 0, slotLeft + slot.width * s / 2,
                          slotBottom + 4 * s, s));
        }
        add("pause", "pause", place(pic("ui_game_pause.png"), 0.5f, 0.5f, 53, foot + 68, 0.9f));
        add("pause pressed", "pause", place(pic("ui_game_pause_1.png"), 0.5f, 0.5f, 53, foot + 68, 0.9f));
        // The pause menu's round buttons in a row on its panel over the board (a headless run has
        // no fullscreen row, so the panel is 400 high, centred between the bars).
        const float pauseRow = H / 2 - 134;
        add("back", "back", place(pic("ui_game_setting_0.png"), 0.5f, 0.5f, 440, pauseRow), Role::OverBoard);
        for (const char* name : {"ui_game_setting_1.png", "ui_game_setting_.png"})
            add(name, "music", place(pic(name), 0.5f, 0.5f, 320, pauseRow), Role::OverBoard);
        for (const char* name : {"ui_game_setting_2.png", "ui_game_setting_false_2_1.png"})
            add(name, "effects", place(pic(name), 0.5f, 0.5f, 200, pauseRow), Role::OverBoard);

        expectClear("level screen, height " + std::to_string(int(H)), &board, H);
    }
}

TEST_F(ScreenLayout, TitleScreenTogglesHintAndLogoStandClear) {
    for (float H : {960.0f, 1136.0f, 1386.0f}) {
        m_elements.clear();
        auto pic = [&](const std::string& name) { return m_pictures.get(name); };
        add("logo", "logo", place(pic("tumBiLogo.png"), 0.5f, 0.5f, 320, H * 0.87f));
        add("tap hint", "hint", place(pic("Guide_touch.png"), 0.5f, 0.5f, 320, 160));
        for (const char* name : {"ui_game_setting_1.png", "ui_game_setting_.png"})
            add(name, "effects toggle", place(pic(name), 0.5f, 0.5f, 50, 130));
        for (const char* name : {"ui_game_setting_2.png", "ui_game_setting_false_2_1.png"})
            add(name, "music toggle", place(pic(name), 0.5f, 0.5f, 50, 200));
        expectClear("title, height " + std::to_string(int(H)), nullptr, H);
    }
}

TEST_F(ScreenLayout, MapTopBarCountersStandClear) {
    // Lives 12 of 30 (tens and units), and one digit below 10; gold with ten digits; the
    // countdown to the next life.
    const float H = 1136;
    auto pic = [&](const std::string& name, const std::vector<int>& values = {}) {
        return m_pictures.get(name, values);
    };
    Picture digit = pic("addTiliNum_%d.png", kDigits);
    add("lives panel", "lives panel", place(pic("shop_clod_bg_2.png"), 0.5f, 0.5f, 103, H - 35),
        Role::Backdrop);
    add("gold panel", "gold panel", place(pic("shop_clod_bg_2.png"), 0.5f, 0.5f, 535, H - 35),
        Role::Backdrop);
    Picture heart = pic("tili.png");
    Box heartBox = place(heart, 0.5f, 0.5f, 38, H - 30);
    add("lives icon", "lives icon", heartBox);
    add("lives icon plus", "lives icon",
        place(pic("start_add.png"), 0.5f, 0.5f, 38 - heart.width / 2.0f + 30,
              H - 30 - heart.height / 2.0f + 10));
    add("lives tens", "lives tens", place(digit, 0.5f, 0, 86, H - 45, 1.3f), Role::Foreground, "10 or more");
    add("lives units", "lives units", place(digit, 0.5f, 0, 98, H - 45, 1.3f), Role::Foreground,
        "10 or more");
    add("lives single", "lives single", place(digit, 0.5f, 0, 93, H - 45, 1.3f), Role::Foreground,
        "below 10");
    add("lives slash", "lives slash", place(pic("Choice_xiegang.png"), 0.5f, 0.5f, 109, H - 35));
    add("lives most 3", "most 3", place(digit, 0.5f, 0, 121, H - 45, 1.3f));
    add("lives most 0", "most 0", place(digit, 0.5f, 0, 133, H - 45, 1.3f));
    add("gold button", "gold button", place(pic("clod_2.png"), 0.5f, 0.5f, 475, H - 30));
    add("gold plus", "gold button", place(pic("start_add.png"), 0.5f, 0.5f, 489, H - 44));
    for (int i = 0; i < 10; ++i)
        add("gold digit " + std::to_string(i), "gold digit " + std::to_string(i),
            place(digit, 0.5f, 0.5f, 520 + 12.0f * i, H - 35, 1.3f));
    const float countdown[] = {33, 43, 60, 70};
    for (int i = 0; i < 4; ++i)
        add("countdown digit " + std::to_string(i), "countdown " + std::to_string(i),
            place(digit, 0.5f, 0.5f, countdown[i], H - 70));
    add("countdown colon", "countdown colon", place(pic("Chocie_fehao.png"), 0.5f, 0.5f, 52, H - 70));
    add("countdown clock", "countdown clock", place(pic("Choice_tili.png"), 0.5f, 0.5f, 138, H - 70));
    expectClear("map top bar", nullptr, H);
}

TEST_F(ScreenLayout, LivesPopupCountdownStandsClear) {
    // Minutes and seconds until the next life, ten points apart around their colon.
    Picture digit = m_pictures.get("addTiliNum_%d.png", kDigits);
    const float places[] = {153, 163, 181, 191};
    for (int i = 0; i < 4; ++i)
        add("countdown digit " + std::to_string(i), "digit " + std::to_string(i),
            place(digit, 0.5f, 0.5f, places[i], 158));
    add("colon", "colon", place(m_pictures.get("messageBox_fenhao.png"), 0.5f, 0.5f, 172, 158));
    expectClear("lives popup", nullptr, 1136);
}

TEST_F(ScreenLayout, PopupContentsStandClearInsideThePanel) {
    // Panel coordinates (450 × 250). Out of steps: the message, the give-up button and the
    // video button (its face scaled 0.7 across) holding its two captions. Out of lives: the
    // title keeps a little room from the close button it stands beside, and the buy button
    // stands under the words.
    auto pic = [&](const std::string& name) { return m_pictures.get(name); };
    Box panel = place(pic("messageBox_bg.png"), 0, 0, 0, 0);
    add("panel", "panel", panel, Role::Backdrop);
    add("steps message", "steps message", place(pic("AddStepMes.png"), 0.5f, 0.5f, 225, 140),
        Role::Foreground, "steps", "panel");
    add("give up", "give up", place(pic("start_close.png"), 0.5f, 0.5f, 410, 200), Role::Foreground, "",
        "panel");
    add("video button", "video", placeStretched(pic("button_an.png"), 0.5f, 0.5f, 340, 55, 0.7f, 1),
        Role::Backdrop, "steps", "panel");
    add("Free", "free", place(pic("LS_Free.png"), 0.5f, 0.5f, 312, 55), Role::Foreground, "steps",
        "video button");
    add("Play", "play", place(pic("LS_Play.png"), 0.5f, 0.5f, 388, 55), Role::Foreground, "steps",
        "video button");
    add("lives title with room", "lives title",
        withMargin(place(pic("messageBos_Tiltle_Info_2.png"), 0.5f, 0.5f, 220, 200), 12), Role::Foreground,
        "lives");
    add("lives text", "lives text", place(pic("messageBox_addTili.png"), 0.5f, 0.5f, 225, 135),
        Role::Foreground, "lives", "panel");
    add("lives text line 2", "lives text 2", place(pic("messageBox_addTili1.png"), 0.5f, 0.5f, 225, 100),
        Role::Foreground, "lives", "panel");
    add("buy lives", "buy lives", place(pic("messageBox_buy.png"), 0.5f, 0.5f, 225, 46), Role::Foreground,
        "lives", "panel");
    expectClear("popups", nullptr, 250);
}

TEST_F(ScreenLayout, GuideSentencesFitTheBubbleBesideTheMascot) {
    // The bubble hangs with its foot 220 below the top, its sentence centred on it (10 or 15
    // below its middle); the mascot stands over the bubble's right end.
    const struct {
        const char* sentence;
        float lift;
    } sentences[] = {{"Guide_level_1.png", 10},   {"Guide_level_2.png", 15}, {"Guide_level_3.png", 15},
                     {"Guide_level_3_1.png", 15}, {"Guide_level_4.png", 10}, {"Guide_level_5.png", 10},
                     {"Guide_level_6_1.png", 10}, {"Guide_level_6.png", 10}};
    for (float H : {960.0f, 1136.0f, 1386.0f}) {
        m_elements.clear();
        Picture bubble = m_pictures.get("Guide_txt.png");
        add("bubble", "bubble", place(bubble, 0.5f, 0, 344, H - 220), Role::Backdrop);
        add("mascot", "mascot", place(m_pictures.get("Guide_tumbi.png"), 0.5f, 0, 570, H - 240));
        for (const auto& s : sentences)
            add(s.sentence, s.sentence,
                place(m_pictures.get(s.sentence), 0.5f, 0.5f, 344, H - 220 + bubble.height / 2.0f - s.lift),
                Role::Foreground, s.sentence, "bubble");
        expectClear("guide, height " + std::to_string(int(H)), nullptr, H);
    }
}

TEST_F(ScreenLayout, GuideBubbleAndMarkerLeaveTheCountsTheyNameInSight) {
    // The targets guide: the bubble settles at (344, H − 220); its marker points at the target
    // counts from beside them (swaying 10 to the left) and, on the second page, mirrored at the
    // steps. Neither may cover a target's icon or count (three digits, four rows) or the steps.
    for (float H : {960.0f, 1136.0f, 1386.0f}) {
        m_elements.clear();
        auto pic = [&](const std::string& name, const std::vector<int>& values = {}) {
            return m_pictures.get(name, values);
        };
        Picture bubble = pic("Guide_txt.png");
        const float top = H - std::max(0.0f, (H - 1136) / 2);  // the top bar's line
        const float bubbleLeft = 344 - bubble.width / 2.0f, bubbleBottom = top - 220;
        add("bubble", "guide", place(bubble, 0.5f, 0, 344, bubbleBottom));
        Picture marker = pic("Guide_biaoji.png");
        const float markerY = bubbleBottom + bubble.height / 2.0f + 84;
        for (float sway : {0.0f, -10.0f}) {
            add("marker at " + std::to_string(int(sway)), "guide",
                place(marker, 0, 0.5f, bubbleLeft + 4 + sway, markerY));
            // Mirrored about its anchor it reaches left of it.
            add("turned marker at " + std::to_string(int(sway)), "guide",
                place(marker, 1, 0.5f, bubbleLeft + 4 + 406 + sway, markerY - 25));
        }
        for (int t = 0; t < 4; ++t) {
            std::string group = "target " + std::to_string(t);
            add(group + " icon", group,
                place(pic("item_star_8_0.png"), 0.5f, 0.5f, 39, top - 40 - 53 * t, 0.76f));
            for (int j = 0; j < 3; ++j)
                add(group + " digit " + std::to_string(j), group,
                    place(pic("point_num%d.png", kDigits), 0.5f, 0.5f, 80 + 19.0f * j, top - 45 - 53 * t));
        }
        add("steps tab", "steps", place(pic("lastStep.png"), 0.5f, 0.5f, 580, top - 18));
        expectClear("targets guide, height " + std::to_string(int(H)), nullptr, H);
    }
}

TEST_F(ScreenLayout, ShopHaloShowsAroundThePanelOnEveryWindow) {
    // The glow lies behind the opaque panel, centred at (280, 560) of the window: it must
    // reach out past the panel on the screen's sides and above or below it.
    Picture halo = m_pictures.get("shop_fire.png");
    Picture panel = m_pictures.get("shop_bg_center.png");
    for (float H : {960.0f, 1136.0f, 1386.0f}) {
        Box glow = place(halo, 0.5f, 0.5f, 280, 560), shop = place(panel, 0.5f, 0.5f, 320, H / 2 - 10);
        EXPECT_LT(glow.x0, shop.x0) << H << ": no glow left of the panel";
        EXPECT_GT(std::min(glow.x1, 640.0f), shop.x1) << H << ": no glow right of the panel";
        EXPECT_TRUE(glow.y0 < shop.y0 || std::min(glow.y1, H) > shop.y1)
            << H << ": no glow above or below the panel " << describe(glow) << " " << describe(shop);
    }
}

TEST_F(ScreenLayout, MapPicturesGrowNoTreeUnderTheShopIconOrTheBackButton) {
    // The map's shop icon and back button stay in the left margin (x below 91, where no level
    // button reaches) while the pictures scroll beneath them, so no picture may draw a tree
    // there. A tree shows its brown trunk; the right margin, where trees do grow, proves the
    // trunks are found.
    const int trunk[3] = {0x7a, 0x4a, 0x22};
    auto trunkPixels = [&](SDL_Surface* picture, int x0, int x1) {
        int found = 0;
        for (int y = 0; y < picture->h; ++y) {
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            for (int x = x0; x < x1; ++x) {
                int distance = 0;
                for (int k = 0; k < 3; ++k) distance += std::abs(row[x * 4 + k] - trunk[k]);
                found += distance < 60 ? 1 : 0;
            }
        }
        return found;
    };
    int rightTrunks = 0;
    for (int page = 1; page <= 5; ++page) {
        const std::string name = "map_" + std::to_string(page) + ".jpg";
        SDL_Surface* loaded = IMG_Load(platform::FileUtils::getInstance().fullPathForFilename(name).c_str());
        ASSERT_NE(loaded, nullptr) << name;
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(trunkPixels(picture, 0, 91), 0) << name << " has a tree in its left margin";
        rightTrunks += trunkPixels(picture, 555, picture->w);
        SDL_FreeSurface(picture);
    }
    EXPECT_GT(rightTrunks, 500) << "no trunks found where the trees grow";
}

TEST_F(ScreenLayout, LoadingPicturesCoverEveryWindow) {
    // The level's loading picture is centred unscaled, so it must be at least as tall as the
    // tallest window; the logo screen is stretched to the window, and drawn for 1136 points
    // its stretch stays within a fifth or so on every window.
    auto size = [](const char* name) {
        std::string path = platform::FileUtils::getInstance().fullPathForFilename(name);
        SDL_Surface* image = IMG_Load(path.c_str());
        EXPECT_NE(image, nullptr) << name;
        std::pair<int, int> wh = image ? std::make_pair(image->w, image->h) : std::make_pair(0, 0);
        if (image) SDL_FreeSurface(image);
        return wh;
    };
    auto [loadingW, loadingH] = size("loading.jpg");
    auto [logoW, logoH] = size("Loading_logo.jpg");
    for (float H : {960.0f, 1136.0f, 1386.0f}) {
        EXPECT_GE(loadingW, 640) << "loading.jpg on a window " << H << " high";
        EXPECT_GE(loadingH, H) << "loading.jpg on a window " << H << " high";
        ASSERT_GT(logoH, 0);
        EXPECT_NEAR(H / logoH, 1.0f, 0.23f) << "Loading_logo.jpg stretched on a window " << H << " high";
        EXPECT_EQ(logoW, 640);
    }
}

}  // namespace
