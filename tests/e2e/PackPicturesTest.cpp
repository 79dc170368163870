// Pictures that are set side by side or scaled on the board must not be cut by their own
// frame: a drawn pixel in a frame's outermost row or column is an outline lost to the edge
// (digits lose a pixel of their outline against a neighbour, a rocket's nose or a
// cherry's top is cut flat).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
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

class PictureEdges : public testing_support::PlatformTest {
public:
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

void expectBordersClear(PictureEdges& test, const std::vector<Family>& families,
                        std::vector<std::string> (PictureEdges::*scan)(const std::string&, const std::regex&,
                                                                       int&)) {
    for (const Family& family : families) {
        int checked = 0;
        for (const std::string& touching : (test.*scan)(family.atlas, std::regex(family.pattern), checked))
            ADD_FAILURE() << family.atlas << ": " << touching << " is cut by its frame";
        EXPECT_GT(checked, 0) << family.atlas << " holds no frame like " << family.pattern;
    }
}

TEST_F(PictureEdges, NoDigitTouchesItsFramesEdge) {
    expectBordersClear(
        *this,
        {{"ItemRes", R"((start_step_|point_num|num_score_)\d\.png)"},
         {"cuizhi1", R"((addTiliNum_|start_num)\d\.png|Choice_xiegang\.png|Chocie_fehao\.png)"},
         {"cuizhi2", R"(start_\d\.png)"},
         {"SuccessFail", R"((score_)?\d\.png|messageBox_fenhao\.png)"},
         {"gift", R"(shop_(price_)?num_\d\.png)"}},
        &PictureEdges::framesTouchingTheirEdge);
}

TEST_F(PictureEdges, NoPieceOrPropTouchesItsFramesEdge) {
    // Pieces are scaled up on the board's rim and as target icons: a flat cut shows there.
    expectBordersClear(*this, {{"ItemRes", R"(item_star_\d+(_\d)?\.png|item_prop_\d\.png)"}},
                       &PictureEdges::framesTouchingTheirEdge);
}

}  // namespace
