// Readers that take files: the input is written to the scratch directory first.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/EItemBase.h"
#include "board/EItemLogic.h"
#include "data/EGameData.h"
#include "data/LevelFile.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

namespace fuzz {

namespace {

// Writes one input under the scratch directory and returns its path. The stream is a temporary, so
// the file is flushed and closed before the path is handed back and a reader can open it at once.
// Truncating matters because every input reuses the same name: a shorter one would otherwise keep
// the tail of the one before. Folders in the name must exist already.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchDirectory() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    return path;
}

// A fresh director and data root for each input, as the game has at start-up.
void freshPlatform() {
    platform::Director::reset();
    platform::Director::getInstance().setView(platform::View::create("fuzz", platform::Size(640, 1136)));
    platform::Director::getInstance().setDesignResolutionSize(640, 960,
                                                              platform::ResolutionPolicy::FIXED_WIDTH);
    platform::NotificationCenter::getInstance().removeAll();
    // The rules seed from the clock's second, so a fixed time lets the same input give the same
    // board when a crash is replayed.
    platform::Clock::setFake(1'700'000'000.0);
    // Points relative names at the folder writeInput fills, which is how "fuzz.ExportJson" is
    // found without its full path.
    platform::FileUtils::getInstance().setDataRoot(scratchDirectory());
    platform::FileUtils::getInstance().setSearchPaths({});
}

// Run at the end of each target, since the director, the pool and the notification centre are
// shared by the whole process and would carry one input's objects into the next.
void cleanUp() {
    platform::Director::reset();
    platform::AutoreleasePool::instance().clear();
    platform::NotificationCenter::getInstance().removeAll();
}

// Bytes that do not start like XML are read as a level instead: 81 cell codes, six colour
// weights, up to three monster scores and the taps, so the fuzzer reaches the rules with
// boards a level file could hold rather than spending its time on broken XML.
std::string levelFromBytes(const uint8_t* data, size_t size, std::vector<std::pair<int, int>>& taps) {
    // A byte picks its code by remainder over 31 entries, so byte 33 gives entry 2, which is 0.
    // The doubled -1 comes up about twice as often as any other code.
    static const int kCodes[] = {-1,    -1,    0,     1,     2,     3,     4,     5,     6,    7,    8,
                                 10,    11,    12,    1001,  1002,  1003,  1004,  2002,  2003, 2004, 2005,
                                 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009};
    size_t at = 0;
    // Past the end of the input every read gives 0, so even a single byte yields a complete level.
    auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>MaxLevel</key><string>1</string><key>level0</key><dict><key>setting</key><array>";
    for (int row = 0; row < 9; ++row) {
        std::string line;
        for (int column = 0; column < 9; ++column) {
            line += (column ? "," : "") + std::to_string(kCodes[next() % (sizeof kCodes / sizeof *kCodes)]);
        }
        xml += "<string>" + line + "</string>";
    }
    xml += "</array><key>Probabily</key><string>";
    for (int i = 0; i < 6; ++i) xml += (i ? "," : "") + std::to_string(next());
    xml += "</string><key>monster</key><array>";
    const int monsters = next() % 4;
    for (int i = 0; i < monsters; ++i)
        xml += "<string>" + std::to_string(next() * 256 + next()) + ",1</string>";
    xml += "</array><key>MaxStep</key><string>" + std::to_string(next()) +
           "</string><key>DelElement</key><string>" + std::to_string(next() % 20) + "," +
           std::to_string(next() % 20) +
           "</string><key>starScore</key><string>100,200,300</string></dict>"
           "</dict></plist>";
    while (at + 1 < size) taps.emplace_back(next() % 9, next() % 9);
    // The fixed part uses 91 bytes and two more for each monster; what is left becomes taps of two
    // bytes each. With no monsters, 95 bytes give two taps, and a lone last byte is dropped.
    return xml;
}

// A 64 x 64 picture of four colours with a transparent corner, written once: the atlas the
// fuzzed frame lists cut their frames from.
std::string atlasPicture() {
    static const std::string path = [] {
        const std::string file = scratchDirectory() + "/atlas-picture.png";
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        if (!picture) return file;
        for (int y = 0; y < 64; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
            for (int x = 0; x < 64; ++x) {
                const Uint8 alpha = x > 48 && y > 48 ? 0 : 255;
                row[x] = SDL_MapRGBA(picture->format, x < 32 ? 220 : 20, y < 32 ? 200 : 40, 120, alpha);
            }
        }
        IMG_SavePNG(picture, file.c_str());
        SDL_FreeSurface(picture);
        return file;
    }();
    return path;
}

}  // namespace

int level(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    freshPlatform();
    std::filesystem::create_directories(scratchDirectory() + "/level");
    // A few taps spread over the board, unless the input chooses its own.
    std::vector<std::pair<int, int>> taps;
    if (size > 0 && data[0] != '<' && data[0] != ' ' && data[0] != '\n') {
        const std::string xml = levelFromBytes(data, size, taps);
        writeInput(EGameData::kLevelFile, reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
    } else {
        writeInput(EGameData::kLevelFile, data, size);
    }
    // The shared reader on its own: every key of the first levels, as number, list and rows.
    const LevelFile file = LevelFile::read();
    for (int number = 0; number < std::min(file.levelCount(), 4); ++number) {
        const platform::ValueMap* dict = file.level(number);
        if (!dict) continue;
        for (const auto& entry : *dict) {
            LevelFile::number(*dict, entry.first.c_str());
            LevelFile::numbers(*dict, entry.first.c_str());
            for (const std::string& row : LevelFile::strings(*dict, entry.first.c_str()))
                LevelFile::numberList(row);
        }
    }
    int value = 0;
    LevelFile::parseNumber(std::string(reinterpret_cast<const char*>(data), size), value);
    if (taps.empty()) taps = {{4, 4}, {0, 0}, {8, 8}, {2, 6}, {6, 2}};
    if (taps.size() > 12) taps.resize(12);
    EGameData::getInstance()->init(0);
    {
        platform::RefPtr<EItemLogic> logic(EItemLogic::create());
        if (logic) {
            logic->setOpeningAnim(false);
            srand48(7);
            // The rules' frames between the taps.
            for (const auto& [column, row] : taps) {
                EItemList list;
                int count = 0, itemKind = EItemLogic::kNoItem;
                logic->touch(logic->getItemPosition(column, row), list, count, itemKind, 0);
                for (int frame = 0; frame < 3; ++frame) logic->update(0.5f);
            }
        }
        platform::AutoreleasePool::instance().clear();
    }
    cleanUp();
    return 0;
}

int atlas(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    freshPlatform();
    const std::string path = writeInput("atlas.plist", data, size);
    platform::SpriteFrameCache& cache = platform::SpriteFrameCache::getInstance();
    // Once against a real picture (the frames' rectangles may lie anywhere on it or beyond),
    // once against the texture the list names itself.
    cache.addSpriteFramesWithFile(path, atlasPicture());
    cache.addSpriteFramesWithFile(path);

    // Every frame drawn as the game draws sprites: plain, flipped, scaled and turned.
    std::unique_ptr<platform::Renderer> renderer = platform::Renderer::createOffscreen(80, 142);
    if (renderer) {
        platform::Director& director = platform::Director::getInstance();
        director.setRenderTarget(renderer.get());
        {
            platform::RefPtr<platform::Scene> scene(platform::Scene::create());
            std::vector<std::string> names = cache.frameNames();
            if (names.size() > 32) names.resize(32);
            int i = 0;
            for (const std::string& name : names) {
                platform::Sprite* sprite = platform::Sprite::createWithSpriteFrameName(name);
                if (!sprite) continue;
                sprite->setPosition(platform::Vec2(80.0f * (i % 8), 140.0f * (i / 8)));
                sprite->setFlippedX(i % 2 == 1);
                sprite->setScale(i % 3 == 0 ? 0.5f : 2.0f);
                sprite->setRotation(37.0f * i);
                scene->addChild(sprite);
                ++i;
            }
            director.runWithScene(scene.get());
            director.step(1.0f / 60);
            renderer->beginFrame();
            director.drawScene();
        }
        director.setRenderTarget(nullptr);
    }
    cache.removeAll();
    cleanUp();
    renderer.reset();
    return 0;
}

// Loads the input as an armature file and plays each armature found in it. The manager outlives
// the input, so its entries are removed at the end.
int armature(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    freshPlatform();
    writeInput("fuzz.ExportJson", data, size);
    platform::ArmatureDataManager& manager = platform::ArmatureDataManager::getInstance();
    if (manager.addArmatureFileInfo("", "", "fuzz.ExportJson")) {
        // Each armature plays its first movements for a moment, as the game plays them.
        for (const std::string& name : manager.armatureNames()) {
            platform::RefPtr<platform::Armature> armature(platform::Armature::create(name));
            if (!armature) continue;
            armature->getAnimation()->playWithIndex(0);
            for (int frame = 0; frame < 4; ++frame) armature->update(0.25f);
            armature->getAnimation()->play("Animation1");
            // One step of a million seconds, after four of a quarter second, tries the time
            // arithmetic far past a movement's end.
            armature->update(1e6f);
        }
    }
    manager.removeAll();
    platform::AutoreleasePool::instance().clear();
    cleanUp();
    return 0;
}

}  // namespace fuzz
