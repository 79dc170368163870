// Pictures that are set side by side or scaled on the board must not be cut by their own
// frame: a drawn pixel in a frame's outermost row or column is an outline lost to the edge
// (digits lose a pixel of their outline against a neighbour, a rocket's nose or a
// cherry's top is cut flat). And pieces a player must tell apart on a phone differ plainly.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "support/PlatformTest.h"

namespace {

struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

class PackPictures : public testing_support::PlatformTest {
public:
    // Straight RGBA bytes of one frame, row-major; empty when it is not in the atlas.
    std::vector<Uint8> framePixels(const std::string& atlas, const std::string& name, int& w, int& h) {
        std::vector<Uint8> out;
        platform::ValueMap list = platform::PlistReader::readDictionary(atlas + ".plist");
        const platform::ValueMap& frames = list["frames"].asValueMap();
        auto found = frames.find(name);
        if (found == frames.end()) return out;
        int x = 0, y = 0;
        std::string rect = found->second.asValueMap().at("frame").asString();
        if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h) != 4) return out;
        std::string path = platform::FileUtils::getInstance().fullPathForFilename(atlas + ".png");
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return out;
        SDL_Surface* texture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        for (int row = 0; row < h; ++row) {
            const auto* p = static_cast<const Uint8*>(texture->pixels) + (y + row) * texture->pitch + x * 4;
            out.insert(out.end(), p, p + w * 4);
        }
        SDL_FreeSurface(texture);
        return out;
    }

    // Every frame of `atlas` whose name matches `pattern` whose border holds a drawn pixel,
    // as "name (side)"; `checked` counts the frames looked at.
    std::vector<std::string> framesTouchingTheirEdge(const std::string& atlas, const std::regex& pattern,
                                                     int& checked) {
        std::vector<std::string> touching;
        std::string path = platform::FileUtils::getInstance().fullPathForFilename(atlas + ".png");
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            ADD_FAILURE() << atlas << ".png does not load";
            return touching;
        }
        SDL_Surface* texture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        platform::ValueMap list = platform::PlistReader::readDictionary(atlas + ".plist");
        for (const auto& [name, entry] : list["frames"].asValueMap()) {
            if (!std::regex_match(name, pattern)) continue;
            Frame f{name};
            std::string rect = entry.asValueMap().at("frame").asString();
            if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) != 4) continue;
            ++checked;
            auto alpha = [&](int x, int y) {
                return static_cast<const Uint8*>(
                    texture->pixels)[(f.y + y) * texture->pitch + (f.x + x) * 4 + 3];
            };
            const int faint = 8;  // below 3 % nothing shows
            std::string sides;
            for (int x = 0; x < f.w; ++x) {
                if (alpha(x, 0) > faint && sides.find("top") == std::string::npos) sides += " top";
                if (alpha(x, f.h - 1) > faint && sides.find("bottom") == std::string::npos)
                    sides += " bottom";
            }
            for (int y = 0; y < f.h; ++y) {
                if (alpha(0, y) > faint && sides.find("left") == std::string::npos) sides += " left";
                if (alpha(f.w - 1, y) > faint && sides.find("right") == std::string::npos) sides += " right";
            }
            if (!sides.empty()) touching.push_back(name + " (" + sides.substr(1) + ")");
        }
        SDL_FreeSurface(texture);
        return touching;
    }
};

struct Family {
    const char* atlas;
    const char* pattern;
};

void expectBordersClear(PackPictures& test, const std::vector<Family>& families,
                        std::vector<std::string> (PackPictures::*scan)(const std::string&, const std::regex&,
                                                                       int&)) {
    for (const Family& family : families) {
        int checked = 0;
        for (const std::string& touching : (test.*scan)(family.atlas, std::regex(family.pattern), checked))
            ADD_FAILURE() << family.atlas << ": " << touching << " is cut by its frame";
        EXPECT_GT(checked, 0) << family.atlas << " holds no frame like " << family.pattern;
    }
}

TEST_F(PackPictures, NoDigitTouchesItsFramesEdge) {
    expectBordersClear(
        *this,
        {{"ItemRes", R"((start_step_|point_num|num_score_)\d\.png)"},
         {"cuizhi1", R"((addTiliNum_|start_num)\d\.png|Choice_xiegang\.png|Chocie_fehao\.png)"},
         {"cuizhi2", R"(start_\d\.png)"},
         {"SuccessFail", R"((score_)?\d\.png|messageBox_fenhao\.png)"},
         {"gift", R"(shop_(price_)?num_\d\.png)"}},
        &PackPictures::framesTouchingTheirEdge);
}

TEST_F(PackPictures, NoPieceOrPropTouchesItsFramesEdge) {
    // Pieces are scaled up on the board's rim and as target icons: a flat cut shows there.
    expectBordersClear(*this, {{"ItemRes", R"(item_star_\d+(_\d)?\.png|item_prop_\d\.png)"}},
                       &PackPictures::framesTouchingTheirEdge);
}

TEST_F(PackPictures, MarksAndRocketsForRowsAndColumnsDifferPlainly) {
    // The share of pixels (in the region that tells them apart) where the two pictures
    // differ by more than a third of the colour range, drawn over the board's dark blue.
    struct Pair {
        const char* a;
        const char* b;
        int x0, y0;  // the region: from here to the frame's lower right
        double atLeast;
        const char* what;
    };
    const Pair pairs[] = {
        {"item_star_1_1.png", "item_star_1_2.png", 28, 26, 0.25, "the row and the column mark"},
        {"item_star_2_1.png", "item_star_2_2.png", 28, 26, 0.25, "the row and the column mark"},
        {"item_prop_1.png", "item_prop_2.png", 0, 0, 0.08, "the row and the column rocket"},
    };
    for (const Pair& pair : pairs) {
        int wa = 0, ha = 0, wb = 0, hb = 0;
        std::vector<Uint8> a = framePixels("ItemRes", pair.a, wa, ha);
        std::vector<Uint8> b = framePixels("ItemRes", pair.b, wb, hb);
        ASSERT_FALSE(a.empty() || b.empty()) << pair.a << ", " << pair.b;
        ASSERT_TRUE(wa == wb && ha == hb) << pair.a << ", " << pair.b;
        int differing = 0, total = 0;
        for (int y = pair.y0; y < ha; ++y) {
            for (int x = pair.x0; x < wa; ++x) {
                const Uint8* p = &a[(y * wa + x) * 4];
                const Uint8* q = &b[(y * wa + x) * 4];
                const int board[3] = {0x1c, 0x24, 0x66};
                int distance = 0;
                for (int k = 0; k < 3; ++k) {
                    int over = (p[k] * p[3] + board[k] * (255 - p[3])) / 255;
                    int under = (q[k] * q[3] + board[k] * (255 - q[3])) / 255;
                    distance += std::abs(over - under);
                }
                differing += distance > 255;
                ++total;
            }
        }
        EXPECT_GE(differing, pair.atLeast * total)
            << pair.what << " (" << pair.a << ", " << pair.b << ") differ in only " << differing << " of "
            << total << " pixels";
    }
}

TEST_F(PackPictures, IceAndWaterDifferInShapeAndTone) {
    // Seen at a glance: their outlines differ (a share of the frame drawn by one of them
    // only) and one is plainly darker than the other.
    int w = 0, h = 0, w2 = 0, h2 = 0;
    std::vector<Uint8> ice = framePixels("ItemRes", "item_star_8_0.png", w, h);
    std::vector<Uint8> water = framePixels("ItemRes", "item_star_13_0.png", w2, h2);
    ASSERT_FALSE(ice.empty() || water.empty());
    ASSERT_TRUE(w == w2 && h == h2);
    int outlineDiffers = 0;
    double light[2] = {0, 0}, weight[2] = {0, 0};
    for (int i = 0; i < w * h; ++i) {
        const Uint8* pixels[2] = {&ice[i * 4], &water[i * 4]};
        outlineDiffers += (pixels[0][3] > 128) != (pixels[1][3] > 128);
        for (int k = 0; k < 2; ++k) {
            const Uint8* p = pixels[k];
            light[k] += (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) * p[3] / 255.0;
            weight[k] += p[3] / 255.0;
        }
    }
    EXPECT_GE(outlineDiffers, 0.09 * w * h) << "ice and water have nearly the same outline";
    EXPECT_GE(std::fabs(light[0] / weight[0] - light[1] / weight[1]), 64)
        << "ice and water are nearly as light as each other: " << light[0] / weight[0] << ", "
        << light[1] / weight[1];
}

}  // namespace
