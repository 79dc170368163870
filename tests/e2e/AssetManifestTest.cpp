// Every asset name the game can ask for exists in the built data pack, and every atlas and
// animation of the loading list loads through the platform. The names are gathered from
// the string literals of the game's sources at test time, so new code is checked as it
// lands; "%d" patterns are expanded with the values the game can format into them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/LevelFile.h"
#include "meta/UILoadingLayer.h"
#include "platform/data/FileUtils.h"
#include "platform/data/ImageInfo.h"
#include "platform/data/PlistReader.h"
#include "platform/scene/Armature.h"
#include "platform/scene/SpriteFrameCache.h"
#include "support/PlatformTest.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// The strings are not owned: the pointers come from the shared asset list and must stay valid as
// long as kAtlases does.
struct AtlasFiles {
    const char* plist;
    const char* texture;
};

// Texture comes before plist, as in the arguments of addArmatureFileInfo and the reverse of
// AtlasFiles. Both are plain char pointers, so a swapped pair would still compile.
struct AnimationFiles {
    const char* texture;
    const char* plist;
    const char* description;
};

// The loading screen's own list, its plain atlases and its animations apart.
std::vector<AtlasFiles> loadingAtlases() {
    std::vector<AtlasFiles> atlases;
    // An asset without an animation description is a plain atlas. loadingAnimations takes those
    // that have one, so the two lists share no asset.
    for (const SharedAsset& asset : UILoadingLayer::sharedAssets())
        if (!asset.animation) atlases.push_back({asset.frames, asset.texture});
    return atlases;
}

std::vector<AnimationFiles> loadingAnimations() {
    std::vector<AnimationFiles> animations;
    for (const SharedAsset& asset : UILoadingLayer::sharedAssets())
        if (asset.animation) animations.push_back({asset.texture, asset.frames, asset.animation});
    return animations;
}

// Both lists are filled during static initialization, before any SetUp has run, so sharedAssets()
// must work without a prepared platform.
const std::vector<AtlasFiles> kAtlases = loadingAtlases();
const std::vector<AnimationFiles> kAnimations = loadingAnimations();

// Armatures the screens create by name (some through tables the scan cannot see).
const char* const kArmatureNames[] = {"yuans3",  "tishi",  "hecheng1_1", "bingkuai1", "tukuai1",
                                      "shoujit", "cuizhi", "jiac1",      "huoqiu1",   "henshu1",
                                      "zadan1",  "slxc1",  "xxbz",       "xzgq",      "dianji_shou"};

// Both ends are included. Each value sits in a tuple of its own, because patterns may take more
// than one number: range(1, 3) gives {1}, {2}, {3}.
std::vector<std::vector<int>> range(int low, int high) {
    std::vector<std::vector<int>> values;
    for (int v = low; v <= high; ++v) values.push_back({v});
    return values;
}

// For values with gaps: list({0, 1, 3, 4}) gives four tuples of one value and leaves out 2.
std::vector<std::vector<int>> list(std::initializer_list<int> items) {
    std::vector<std::vector<int>> values;
    for (int v : items) values.push_back({v});
    return values;
}

// Board kinds with a picture (holes and the hidden fruit parts have none).
const std::initializer_list<int> kPictureKinds = {1,  2,  3,  4,  5,    6,    7,    8,
                                                  10, 11, 12, 13, 2002, 2003, 2004, 2005};

std::vector<std::vector<int>> kindsWithMarks() {
    std::vector<std::vector<int>> values;
    // Only pieces that match (colours 1–7) ever carry a mark above 0.
    for (int kind : kPictureKinds) {
        // Seven kinds with marks 0–4 and nine kinds with mark 0 alone make 7 × 5 + 9 = 44 tuples,
        // from item_star_1_0.png to item_star_2005_0.png.
        int topMark = kind <= 7 ? 4 : 0;
        for (int mark = 0; mark <= topMark; ++mark) values.push_back({kind, mark});
    }
    return values;
}

std::vector<std::vector<int>> targetIcons() {
    std::vector<std::vector<int>> values = list(kPictureKinds);
    // Kind 1001 has no board picture but can be a level's target (fruitNum), so it needs an icon
    // all the same.
    values.push_back({1001});
    return values;
}

// Pattern → every value tuple the game can format into it.
const std::map<std::string, std::vector<std::vector<int>>>& patternValues() {
    static const std::map<std::string, std::vector<std::vector<int>>> table = {
        {"item_star_%d_%d.png", kindsWithMarks()},
        {"item_star_%d_0.png", targetIcons()},
        {"item_star_%d.png", targetIcons()},
        {"item_prop_%d.png", range(1, 9)},
        {"%d.png", range(0, 9)},
        {"start_%d.png", range(0, 9)},
        {"start_step_%d.png", range(0, 9)},
        {"score_%d.png", range(0, 9)},
        {"num_score_%d.png", range(0, 9)},
        {"point_num%d.png", range(0, 9)},
        {"addTiliNum_%d.png", range(0, 9)},
        {"start_num%d.png", range(0, 9)},
        {"shop_num_%d.png", range(0, 9)},
        {"shop_price_num_%d.png", range(0, 9)},
        {"chang_color_%d.png", range(1, 6)},
        {"ui_game_item_0_%d.png", range(0, 4)},
        {"ui_game_item_0_%d_false.png", range(1, 4)},
        {"rand_loading%d.png", range(1, 8)},
        {"tumbi%d.png", list({0, 1, 3, 4})},
        {"star_0_%d.png", range(1, 3)},
        {"star_1_%d.png", range(1, 3)},
        {"start_icon_%d.png", list({2})},
        {"start_txt_%d.png", list({2})},
        {"shop_item_%d.png", list({2})},
        {"map_%d.jpg", range(1, 5)},
        {"goodScore_%d.png", range(1, 5)},
        {"monster%d.png", range(0, 2)},
        {"bg_ani_%d.png", range(1, 4)},
        {"Guide_level_%d.png", range(1, 6)},
        {"starMusic%d.mp3", range(1, 3)},
        {"surprise_%d.mp3", range(1, 5)},
    };
    return table;
}

// Fills the values in from left to right: "item_star_%d_%d.png" with {3, 2} gives
// "item_star_3_2.png". A "%d" with no value left stays in the name as text.
std::string expand(const std::string& pattern, const std::vector<int>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0 && next < values.size()) {
            out += std::to_string(values[next++]);
            // Steps over the 'd'; the loop's own increment steps over the '%'.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The string literals of C++ source text, with comments skipped.
std::vector<std::string> stringLiterals(const std::string& text) {
    // Comments and character literals are recognised only so that a quote inside them does not
    // open a string. Each branch must leave `i` past what it has read, or the loop would read it
    // again.
    std::vector<std::string> literals;
    size_t i = 0, n = text.size();
    while (i < n) {
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            // Adding 2 to npos would wrap round to 1 and scan the text a second time, so an
            // unclosed comment ends the scan.
            if (i == std::string::npos) break;
            i += 2;
        } else if (text[i] == '\'') {
            // A character literal that holds a double quote would otherwise open a string and take
            // the code behind it as a name. The inner step passes an escaped quote or backslash.
            for (++i; i < n && text[i] != '\''; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
        } else if (text[i] == '"') {
            std::string literal;
            // A backslash is dropped and the character after it kept, so an escaped quote does not
            // close the literal. Other escapes are not decoded, which is enough for asset names. A
            // line end also closes the literal, so a stray quote spoils no more than its own line.
            for (++i; i < n && text[i] != '"' && text[i] != '\n'; ++i) {
                if (text[i] == '\\' && i + 1 < n) ++i;
                literal += text[i];
            }
            ++i;
            literals.push_back(literal);
        } else {
            ++i;
        }
    }
    return literals;
}

// A literal starting with '.' or '_' is the tail of a name joined at run time, not a name.
bool isAssetName(const std::string& s) {
    // The whole literal must match, so a sentence that mentions a file is refused for its spaces.
    // '%' is allowed to let patterns through, and '/' to let names with a directory through. The
    // expression is static because it is costly to build and is used on each literal of the
    // sources.
    static const std::regex asset(R"(^[A-Za-z0-9_%/.\-]+\.(png|jpg|plist|ExportJson|mp3|ogg)$)");
    return std::regex_match(s, asset) && s[0] != '.' && s[0] != '_';
}

// "%ld" and "%d" format the same names.
std::string plainPattern(std::string pattern) {
    // "monster%ld.png" becomes "monster%d.png". The search goes on from the place just changed;
    // "%d" cannot match "%ld" again, so the loop ends.
    for (size_t at = pattern.find("%ld"); at != std::string::npos; at = pattern.find("%ld", at))
        pattern.replace(at, 3, "%d");
    return pattern;
}

// What one pass over the sources collects. Sets keep a name once however many files use it, so a
// missing picture is reported once.
struct GameSources {
    std::set<std::string> names;      // literal asset names
    std::set<std::string> patterns;   // literal names with a format directive
    std::set<std::string> armatures;  // literal names given to Armature::create
    int files = 0;
};

GameSources scanGameSources() {
    GameSources found;
    fs::path classes = fs::path(STARFALL_TEST_DIR) / ".." / "Classes";
    std::error_code error;
    std::vector<fs::path> files;
    // With an error code the iterator's constructor does not throw for a missing directory but
    // gives an empty range. `files` then stays 0, which the test turns into a failure.
    for (const auto& entry : fs::recursive_directory_iterator(classes, error)) {
        std::string extension = entry.path().extension().string();
        if (extension == ".cpp" || extension == ".h") files.push_back(entry.path());
    }
    // Directory order differs between file systems; sorting makes the files be read in the same
    // order on each of them.
    std::sort(files.begin(), files.end());
    // Armature names have no extension, so isAssetName passes them over; this takes the literal
    // first argument of a create call instead. It runs on the raw source, so a call inside a
    // comment counts too, while a name passed in a variable does not.
    static const std::regex create(R"(Armature::create\s*\(\s*"([^"]+)\")");
    for (const fs::path& file : files) {
        const std::string source = testing_support::readTextFile(file.string());
        ++found.files;
        for (const std::string& literal : stringLiterals(source)) {
            if (!isAssetName(literal)) continue;
            if (literal.find('%') != std::string::npos) {
                found.patterns.insert(plainPattern(literal));
            } else {
                found.names.insert(literal);
            }
        }
        for (std::sregex_iterator it(source.begin(), source.end(), create), end; it != end; ++it) {
            found.armatures.insert((*it)[1].str());
        }
    }
    return found;
}

// The frame cache and the armature manager are shared by the whole process, so each test loads
// what it needs and TearDown empties both. Frames left behind would let exists() succeed for an
// atlas the current test did not load.
class AssetManifest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a pack that was not built
        // gives this message in place of one failure per asset.
        ASSERT_TRUE(fs::is_directory(testing_support::dataDir())) << "build the data_pack target first";
        // Sounds are named without their directory, as in "starMusic1.mp3", and would not be found
        // without this search path.
        platform::FileUtils::getInstance().addSearchPath("music");
    }
    void TearDown() override {
        platform::SpriteFrameCache::getInstance().removeAll();
        platform::ArmatureDataManager::getInstance().removeAll();
        PlatformTest::TearDown();
    }

    // Must run before exists() or expectArmatureWithAnimation1 is asked about loaded assets.
    // Results are not checked here, because the tests of the loading list do that; an atlas that
    // fails to load shows up as missing frames.
    void loadEverything() {
        for (const AtlasFiles& atlas : kAtlases) {
            platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas.plist, atlas.texture);
        }
        for (const AnimationFiles& animation : kAnimations) {
            platform::ArmatureDataManager::getInstance().addArmatureFileInfo(
                animation.texture, animation.plist, animation.description);
        }
    }

    // A picture is an atlas frame or a plain image file; anything else is a file.
    bool exists(const std::string& name) const {
        // The length test comes first because size() - 4 would wrap round for a shorter name. It
        // also refuses a bare ".png".
        bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        // hasSpriteFrame is used for the question because, unlike getSpriteFrameByName, it logs
        // nothing when a plain image file is meant.
        if (picture && platform::SpriteFrameCache::getInstance().hasSpriteFrame(name)) return true;
        return platform::FileUtils::getInstance().isFileExist(name);
    }

    void expectArmatureWithAnimation1(const std::string& name) {
        platform::Armature* armature = platform::Armature::create(name);
        // Stops before the calls below use a null pointer. The assertion leaves only this helper,
        // so a caller's loop goes on to the next name.
        ASSERT_NE(armature, nullptr) << name;
        EXPECT_FALSE(armature->isEmpty()) << "no armature named " << name;
        std::vector<std::string> movements = armature->getAnimation()->getMovementNames();
        EXPECT_NE(std::find(movements.begin(), movements.end(), "Animation1"), movements.end())
            << name << " has no movement Animation1";
        // A movement that exists but lasts no time would pass the name check above and still show
        // nothing.
        EXPECT_GT(armature->getAnimation()->getMovementDuration("Animation1"), 0.0f) << name;
    }
};

TEST_F(AssetManifest, EveryAtlasOfTheLoadingListLoadsItsFrames) {
    for (const AtlasFiles& atlas : kAtlases) {
        // A missing list, an unreadable one and one without a usable rectangle all return 0, so
        // this one comparison covers them. A missing texture does not lower the count, since the
        // frames are added all the same.
        EXPECT_GT(
            platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas.plist, atlas.texture), 0)
            << atlas.plist;
    }
}

TEST_F(AssetManifest, EveryAnimationOfTheLoadingListLoadsWithAnimation1) {
    for (const AnimationFiles& animation : kAnimations) {
        EXPECT_GT(platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(animation.plist,
                                                                                    animation.texture),
                  0)
            << animation.plist;
        // The texture and plist change places from the call above, following the argument order of
        // each function.
        EXPECT_TRUE(platform::ArmatureDataManager::getInstance().addArmatureFileInfo(
            animation.texture, animation.plist, animation.description))
            << animation.description;
    }
    // Runs after the whole list is loaded, so it does not matter which description holds which
    // armature.
    for (const char* name : kArmatureNames) expectArmatureWithAnimation1(name);
}

TEST_F(AssetManifest, EveryFrameLiesInsideItsTexture) {
    std::vector<AtlasFiles> all(std::begin(kAtlases), std::end(kAtlases));
    // Swaps the two names back into the order AtlasFiles expects.
    for (const AnimationFiles& animation : kAnimations) all.push_back({animation.plist, animation.texture});
    for (const AtlasFiles& atlas : all) {
        platform::Size texture;
        std::string path = platform::FileUtils::getInstance().fullPathForFilename(atlas.texture);
        ASSERT_TRUE(platform::readImageSize(path, texture)) << atlas.texture << " is not a readable picture";
        // The list is read directly and not through the cache, so the rectangle is tested as the
        // file writes it.
        platform::ValueMap list = platform::PlistReader::readDictionary(atlas.plist);
        for (const auto& [name, frame] : list["frames"].asValueMap()) {
            int x = 0, y = 0, w = 0, h = 0;
            std::string rect =
                frame.asValueMap().count("frame") ? frame.asValueMap().at("frame").asString() : "";
            // Stricter than the cache's own parser, which steps over unexpected characters: here
            // the text must follow the braces and commas up to the fourth number, and the numbers
            // must be whole.
            ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4)
                << atlas.plist << " " << name;
            // The far edges may touch the texture's edge: in a texture 256 wide, x 200 with width
            // 56 ends at 256 and passes, while width 57 fails.
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= texture.width &&
                        y + h <= texture.height)
                << atlas.plist << " " << name << " " << rect << " outside " << texture.width << "x"
                << texture.height;
        }
    }
}

TEST_F(AssetManifest, EveryAnimationShowsOnlyFramesOfItsOwnAtlas) {
    // A display frame missing from the atlas draws nothing: the effect would silently vanish.
    for (const AnimationFiles& animation : kAnimations) {
        platform::ValueMap atlas = platform::PlistReader::readDictionary(animation.plist);
        // Names are looked up in this animation's own list. In the shared cache a frame of the
        // same name from another atlas would hide the gap.
        const platform::ValueMap& frames = atlas["frames"].asValueMap();
        std::string text = platform::FileUtils::getInstance().getStringFromFile(animation.description);
        // The last argument turns exceptions off: malformed text gives a discarded value, which
        // the next assertion reports with the file's name.
        nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(description.is_discarded()) << animation.description;
        // Guards the loops below: a description without armatures, movements or tracks would run
        // them zero times and pass without a single comparison.
        int displays = 0;
        for (const auto& armature : description["armatures"]) {
            for (const auto& movement : armature["movements"]) {
                // The tracks are keyed by part name, as the guide hand's "ripple" and "hand" show;
                // the loop takes only the values, each a list of keys.
                for (const auto& track : movement["tracks"]) {
                    for (const auto& key : track) {
                        std::string display = key.value("display", "");
                        if (display.empty()) continue;
                        ++displays;
                        EXPECT_EQ(frames.count(display), 1u) << animation.description << " shows " << display;
                    }
                }
            }
        }
        EXPECT_GT(displays, 0) << animation.description << " shows nothing";
    }
}

TEST_F(AssetManifest, ClearsBeamsAndBurstsThrowParticles) {
    // A clear that is one shape scaling and fading feels flat: each of these throws pieces
    // (shards, sparks, trails) that travel away from where it starts.
    const char* const effects[] = {"yuans3.ExportJson",     "henshu1.ExportJson", "zadan1.ExportJson",
                                   "bingkuai1.ExportJson",  "tukuai1.ExportJson", "hecheng1.ExportJson",
                                   "hecheng1_1.ExportJson", "slxc1.ExportJson",   "cleanAnim.ExportJson",
                                   "shoujit.ExportJson"};
    for (const char* file : effects) {
        std::string text = platform::FileUtils::getInstance().getStringFromFile(file);
        nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(description.is_discarded()) << file;
        // Counts parts, not keys: a track adds at most 1 however often it moves.
        int travelling = 0;
        for (const auto& armature : description["armatures"]) {
            for (const auto& movement : armature["movements"]) {
                for (const auto& track : movement["tracks"]) {
                    float x = 0, y = 0, x0 = 0, y0 = 0, farthest = 0;
                    bool first = true;
                    for (const auto& key : track) {
                        // A key that leaves out x or y keeps the value of the key before it, so
                        // the running value is the fallback.
                        x = key.value("x", x);
                        y = key.value("y", y);
                        // Distance is measured from the track's first key, even when that key
                        // shows no picture.
                        if (first) {
                            x0 = x;
                            y0 = y;
                            first = false;
                        }
                        // A position counts only where the key names a picture, so a part that
                        // moves while nothing is shown does not pass as travelling.
                        if (!key.value("display", std::string()).empty())
                            farthest = std::max(farthest, std::hypot(x - x0, y - y0));
                    }
                    // The comparison adds 1 or 0. A part that starts at (0, 0) and is shown at
                    // (12, 16) is exactly 20 away and counts; at (12, 15) it is about 19.2 away
                    // and does not.
                    travelling += farthest >= 20;
                }
            }
        }
        EXPECT_GE(travelling, 6) << file << ": only " << travelling << " parts travel";
    }
}

TEST_F(AssetManifest, TheGuideHandTapsOneCellLeftOfAndBelowItsPlace) {
    // The guide stands the hand 65–75 right of and 15–25 above the cell it means: the ripple
    // of its tap, and the hand's fingertip when it presses (41 above and 6 left of the hand
    // picture's centre), land there.
    std::string text = platform::FileUtils::getInstance().getStringFromFile("dianji_shou.ExportJson");
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(description.is_discarded());
    const auto& tracks = description["armatures"][0]["movements"][0]["tracks"];
    // `tracks` is const, and operator[] on a const object may not be used with a missing key, so
    // both names are checked before they are read.
    ASSERT_TRUE(tracks.contains("ripple") && tracks.contains("hand"));
    // The hand stands about 70 right of and 20 above its cell, so the cell lies at (-70, -20) from
    // the hand. The ripple must stay within 5 of that point in each key, not just at its start.
    for (const auto& key : tracks["ripple"]) {
        EXPECT_NEAR(key.value("x", 0.0f), -70, 5);
        EXPECT_NEAR(key.value("y", 0.0f), -20, 5);
    }
    // Starts above the scales a key is expected to have, so the first key replaces it. The
    // smallest scaleY then marks the press; of equal scales the first is kept.
    float pressedScale = 10, tipX = 0, tipY = 0;
    for (const auto& key : tracks["hand"]) {
        float scale = key.value("scaleY", 1.0f);
        if (scale >= pressedScale) continue;
        pressedScale = scale;
        // The fingertip's distance from the centre shrinks with the hand. At scale 0.8 with the
        // hand at (-65.2, -52.8), the tip is at -65.2 - 4.8 = -70 and -52.8 + 32.8 = -20.
        tipX = key.value("x", 0.0f) - 6 * scale;
        tipY = key.value("y", 0.0f) + 41 * scale;
    }
    EXPECT_NEAR(tipX, -70, 5);
    EXPECT_NEAR(tipY, -20, 5);
}

TEST_F(AssetManifest, EveryAssetNameInTheGameSourcesExistsInThePack) {
    loadEverything();
    GameSources sources = scanGameSources();
    // With no files the sets below would be empty and the test would pass without checking a name.
    ASSERT_GT(sources.files, 0) << "no game sources found beside the tests";
    for (const std::string& name : sources.names)
        EXPECT_TRUE(exists(name)) << name << " is missing from the pack";
    // A pattern cannot be checked until its values are known, so one that is not in the table is a
    // failure in itself. It does not end the test, and one run names all such patterns.
    for (const std::string& pattern : sources.patterns) {
        auto known = patternValues().find(pattern);
        if (known == patternValues().end()) {
            ADD_FAILURE()
                << "the game formats \"" << pattern
                << "\": add the values it can take to this test's table and its pictures to the pack";
            continue;
        }
        for (const std::vector<int>& values : known->second) {
            std::string name = expand(pattern, values);
            EXPECT_TRUE(exists(name)) << name << " (from \"" << pattern << "\") is missing from the pack";
        }
    }
    // These come from the sources, while kArmatureNames covers names that reach create through a
    // table; both go through the same check.
    for (const std::string& name : sources.armatures) expectArmatureWithAnimation1(name);
}

TEST_F(AssetManifest, EveryPatternOfTheTableExpandsToNamesInThePack) {
    // The table holds the values of every pattern the game uses, also those of classes not
    // written yet; all of them must be drawn.
    loadEverything();
    // Starts from the table and not from the sources, so an entry stays checked when no scanned
    // file uses its pattern.
    for (const auto& [pattern, tuples] : patternValues()) {
        for (const std::vector<int>& values : tuples) {
            std::string name = expand(pattern, values);
            EXPECT_TRUE(exists(name)) << name << " is missing from the pack";
        }
    }
}

TEST_F(AssetManifest, LevelFilesHoldWhatTheScreensRead) {
    using platform::PlistReader;
    platform::ValueMap map = PlistReader::readDictionary("level/checkPoing.xml");
    const platform::ValueVector& path = map["checkPoing"].asValueVector();
    ASSERT_EQ(path.size(), 28u);
    for (const platform::Value& point : path) {
        int x = 0, y = 0;
        EXPECT_EQ(std::sscanf(point.asString().c_str(), "%d,%d", &x, &y), 2) << point.asString();
        // A level button is 80 wide and must stay on the 640-wide map.
        EXPECT_GE(x, 0) << point.asString();
        EXPECT_LE(x + 80, 640) << point.asString();
    }

    const LevelFile levels = LevelFile::read();
    int maxLevel = levels.levelCount();
    ASSERT_GT(maxLevel, 0);
    const char* keys[] = {"setting",  "blisters", "monster",  "MaxStep",       "starScore", "DelElement",
                          "ice",      "wood",     "water",    "clod",          "fruitNum",  "foodNum0",
                          "foodNum1", "foodNum2", "foodNum3", "killMosterNum", "Probabily"};
    for (int level = 0; level < maxLevel; ++level) {
        std::string name = "level" + std::to_string(level);
        ASSERT_NE(levels.level(level), nullptr) << name;
        const platform::ValueMap& dict = *levels.level(level);
        for (const char* key : keys) EXPECT_EQ(dict.count(key), 1u) << name << " lacks " << key;
        const std::vector<int> stars = LevelFile::numbers(dict, "starScore");
        ASSERT_EQ(stars.size(), 3u) << name;
        EXPECT_TRUE(0 < stars[0] && stars[0] < stars[1] && stars[1] < stars[2]) << name << " star scores";
        EXPECT_GT(LevelFile::number(dict, "MaxStep"), 0) << name;
    }

    platform::ValueMap shop = PlistReader::readDictionary("level/shop.xml");
    for (const char* key : {"needGold1", "needGold2", "needGold3", "needGold4", "needGold5", "AddGold4"}) {
        EXPECT_GT(shop[key].asInt(), 0) << key;
    }
    platform::ValueMap language = PlistReader::readDictionary("level/language.xml");
    EXPECT_FALSE(language["NeedGold"].asString().empty());
}

// Returns a surface the caller must free, or null when loading or conversion fails. RGBA32 puts
// the bytes in the order red, green, blue, alpha on any machine, so the tests can index them
// without asking for the format.
SDL_Surface* loadRgba(const std::string& name) {
    std::string file = platform::FileUtils::getInstance().fullPathForFilename(name);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Mean colour step between row a of one picture and row b of another (0–765 per pixel).
double rowStep(const SDL_Surface* upper, int a, const SDL_Surface* lower, int b) {
    // Both pictures must be RGBA from loadRgba, and `lower` at least as wide as `upper`, whose
    // width sets the loop. Rows that differ by 2 in each colour channel give 6; alpha is left out.
    double sum = 0;
    for (int x = 0; x < upper->w; ++x) {
        // Rows are stepped by pitch and not by width × 4, because a surface may pad its rows.
        const auto* p = static_cast<const Uint8*>(upper->pixels) + a * upper->pitch + x * 4;
        const auto* q = static_cast<const Uint8*>(lower->pixels) + b * lower->pitch + x * 4;
        for (int k = 0; k < 3; ++k) sum += std::abs(int(p[k]) - int(q[k]));
    }
    return sum / upper->w;
}

TEST_F(AssetManifest, TheButtonsOfAHundredLevelsStandOnOpenGroundOfTheMapPictures) {
    // The positions repeat every 3072 units and the pictures every 5680, so the pictures draw
    // no path (the map lays stones between the buttons) and keep their scenery out of the
    // band the buttons stand in. Scenery is told from ground by colour: the ground of a row
    // is its median across the band; a flower patch under a button takes up to a tenth of
    // its box, the crown of the smallest tree a third.
    platform::ValueMap map = platform::PlistReader::readDictionary("level/checkPoing.xml");
    const platform::ValueVector& path = map["checkPoing"].asValueVector();
    ASSERT_EQ(path.size(), 28u);
    std::vector<SDL_Surface*> pages;
    for (int k = 1; k <= 5; ++k) {
        pages.push_back(loadRgba("map_" + std::to_string(k) + ".jpg"));
        ASSERT_NE(pages.back(), nullptr) << "map_" << k << ".jpg";
        // The row arithmetic below has this height built in; a shorter picture would be read past
        // its end.
        ASSERT_EQ(pages.back()->h, 1136);
    }
    auto pixel = [](const SDL_Surface* picture, int x, int row) {
        return static_cast<const Uint8*>(picture->pixels) + row * picture->pitch + x * 4;
    };
    double worst = 0;
    int worstLevel = -1;
    for (int level = 0; level < 100; ++level) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(path[level % 28].asString().c_str(), "%d,%d", &x, &y), 2);
        // Level 30 uses the third position (30 % 28 = 2) of the second round, so 3072 is added to
        // its y.
        y += 3072 * (level / 28);
        int scenery = 0, total = 0;
        // Goes over the 72 rows of the button's box, which at 80 pixels a row makes 5760 pixels.
        for (int mapY = y; mapY < y + 72; ++mapY) {
            // For mapY 5000, 5000 / 1136 is 4, which picks map_5.jpg.
            const SDL_Surface* picture = pages[(mapY / 1136) % 5];
            // Map positions grow upwards and picture rows downwards, so the row is mirrored: mapY
            // 5000 lies 456 above the picture's foot, in row 1135 - 456 = 679.
            const int row = 1135 - mapY % 1136;
            Uint8 ground[3];
            // The median is taken for each channel apart, so scenery that covers less than half of
            // the band does not shift it, as it would shift a mean.
            for (int k = 0; k < 3; ++k) {
                std::vector<Uint8> values;
                for (int bx = 85; bx < 555; ++bx) values.push_back(pixel(picture, bx, row)[k]);
                // Only the middle value has to be in its sorted place: index 235 of the 470
                // columns from 85 to 554.
                std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
                ground[k] = values[values.size() / 2];
            }
            for (int px = x; px < x + 80; ++px) {
                const Uint8* p = pixel(picture, px, row);
                int step = 0;
                for (int k = 0; k < 3; ++k) step += std::abs(int(p[k]) - int(ground[k]));
                // The three channel differences are added up, and more than 90 counts as scenery.
                // A pixel 30 off in each channel gives exactly 90 and still counts as ground.
                scenery += step > 90;
                ++total;
            }
        }
        const double share = static_cast<double>(scenery) / total;
        // Only the worst level is kept, so a failure gives one message that names it and not one
        // for each button.
        if (share > worst) {
            worst = share;
            worstLevel = level;
        }
    }
    // The limit lies between the tenth a flower patch takes and the third a tree takes: 15 % of
    // 5760 is 864 pixels.
    EXPECT_LT(worst, 0.15) << "level " << worstLevel << "'s button stands on scenery (" << worst * 100
                           << " % of its box)";
    for (SDL_Surface* page : pages) SDL_FreeSurface(page);
}

TEST_F(AssetManifest, MapPicturesJoinWithoutASeam) {
    // The map stacks map_1 … map_5 upwards, then map_1 again, and map_5 below map_1. Across
    // each join the picture must change no more than it does from row to row beside it: a
    // ground colour that jumps or a tree cut flat at an edge shows as a line.
    std::vector<SDL_Surface*> pages;
    for (int k = 1; k <= 5; ++k) {
        pages.push_back(loadRgba("map_" + std::to_string(k) + ".jpg"));
        ASSERT_NE(pages.back(), nullptr) << "map_" << k << ".jpg";
        ASSERT_EQ(pages.back()->w, 640);
        ASSERT_EQ(pages.back()->h, 1136);
    }
    // Takes each picture with the one above it. The remainder closes the circle: for k = 4 map_5
    // is the lower picture and map_1 the upper.
    for (int k = 0; k < 5; ++k) {
        const SDL_Surface* lower = pages[k];
        const SDL_Surface* upper = pages[(k + 1) % 5];
        int last = upper->h - 1;
        double beside = 0;
        // Takes the largest step among the eight nearest the join on either side. The pictures'
        // own detail sets the measure, so a busy edge may change more across the join than a plain
        // one.
        for (int d = 0; d < 8; ++d) {
            beside = std::max(beside, rowStep(upper, last - d - 1, upper, last - d));
            beside = std::max(beside, rowStep(lower, d, lower, d + 1));
        }
        // The foot of the upper picture, its last row, meets row 0 of the lower one.
        double seam = rowStep(upper, last, lower, 0);
        // The added 3 leaves room where the rows beside the join are almost alike: with `beside`
        // at 0 a step of 3 still passes, and with 10 the limit is 23.
        EXPECT_LE(seam, 2 * beside + 3)
            << "map_" << (k + 2 > 5 ? 1 : k + 2) << ".jpg on map_" << k + 1 << ".jpg: the join changes "
            << seam << " per pixel, the rows beside it " << beside;
    }
    for (SDL_Surface* page : pages) SDL_FreeSurface(page);
}

bool isPlaceableKind(int code) {
    // The codes a level layout may hold. This is not the list of kinds with pictures: the fruit
    // parts 1001–1004 and the codes -1 and 0 are allowed here, while 13 is not.
    static const std::set<int> kinds = {-1, 0,  1,    2,    3,    4,    5,    6,    7,    8,   10,
                                        11, 12, 1001, 1002, 1003, 1004, 2002, 2003, 2004, 2005};
    return kinds.count(code) > 0 || (code >= 10001 && code <= 10009);
}

TEST_F(AssetManifest, NoLevelAsksForMoreThanItsLayoutHolds) {
    // Pieces of these kinds are only ever placed by the level file, so a target above what
    // the layout holds can never be met. Ice grows and colours refill, so they are not counted.
    struct Fixed {
        const char* key;
        int kind;
    };
    const Fixed fixedTargets[] = {{"clod", 10},       {"wood", 11},       {"fruitNum", 1001},
                                  {"foodNum0", 2002}, {"foodNum1", 2003}, {"foodNum2", 2004},
                                  {"foodNum3", 2005}};
    const LevelFile levels = LevelFile::read();
    int maxLevel = levels.levelCount();
    ASSERT_GT(maxLevel, 0);
    for (int level = 0; level < maxLevel; ++level) {
        std::string name = "level" + std::to_string(level);
        ASSERT_NE(levels.level(level), nullptr) << name;
        const platform::ValueMap& dict = *levels.level(level);
        std::map<int, int> placed;
        std::vector<std::vector<int>> grid(9, std::vector<int>(9, -1));
        const platform::ValueVector& rows = dict.at("setting").asValueVector();
        for (size_t r = 0; r < rows.size() && r < 9; ++r) {
            std::vector<int> row = LevelFile::numberList(rows[r].asString());
            for (size_t c = 0; c < row.size() && c < 9; ++c) {
                grid[r][c] = row[c];
                ++placed[row[c]];
                EXPECT_TRUE(isPlaceableKind(row[c]))
                    << name << " row " << r << " column " << c << ": " << row[c];
            }
        }
        // A fruit's four parts sit as a 2 × 2 block: top-left, top-right, bottom-left, bottom-right.
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (grid[r][c] != 1001) continue;
                bool whole = r < 8 && c < 8 && grid[r][c + 1] == 1002 && grid[r + 1][c] == 1003 &&
                             grid[r + 1][c + 1] == 1004;
                EXPECT_TRUE(whole) << name << ": the fruit at row " << r << " column " << c
                                   << " is not whole";
            }
        }
        int targets = 0;
        for (int v : LevelFile::numbers(dict, "DelElement")) targets += v > 0;
        for (const Fixed& target : fixedTargets) {
            int wanted = LevelFile::number(dict, target.key);
            targets += wanted > 0;
            EXPECT_LE(wanted, placed[target.kind])
                << name << ": " << target.key << " asks for more than the layout holds";
        }
        int water = LevelFile::number(dict, "water");
        int waterCells = 0;
        for (const platform::Value& row : dict.at("blisters").asValueVector()) {
            for (int v : LevelFile::numberList(row.asString())) waterCells += v == 1;
        }
        EXPECT_LE(water, waterCells) << name << ": more water to clear than water cells";
        int monsters = LevelFile::number(dict, "killMosterNum");
        EXPECT_LE(monsters, static_cast<int>(dict.at("monster").asValueVector().size())) << name;
        targets += water > 0 || monsters > 0 || LevelFile::number(dict, "ice") > 0;
        EXPECT_GT(targets, 0) << name << " has no target, so it is won before the first move";
        int weights = 0, colours = 0;
        for (int w : LevelFile::numbers(dict, "Probabily")) {
            weights += w;
            colours += w > 0;
        }
        EXPECT_LE(weights, 99) << name;
        EXPECT_GE(colours, 2) << name << ": fewer than two colours leave nothing to choose";
    }
}

}  // namespace
