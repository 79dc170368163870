// Readers that take files: the input is written to the scratch directory first.
#include <filesystem>
#include <fstream>
#include <string>

#include "board/EItemBase.h"
#include "board/EItemLogic.h"
#include "data/EGameData.h"
#include "fuzz/targets/FuzzTargets.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Armature.h"
#include "platform/scene/SpriteFrameCache.h"

namespace fuzz {

namespace {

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
    platform::Clock::setFake(1'700'000'000.0);
    platform::FileUtils::getInstance().setDataRoot(scratchDirectory());
    platform::FileUtils::getInstance().setSearchPaths({});
}

void cleanUp() {
    platform::Director::reset();
    platform::AutoreleasePool::instance().clear();
    platform::NotificationCenter::getInstance().removeAll();
}

}  // namespace

int level(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    freshPlatform();
    std::filesystem::create_directories(scratchDirectory() + "/level");
    writeInput(EGameData::kLevelFile, data, size);
    EGameData::getInstance()->init(0);
    {
        platform::RefPtr<EItemLogic> logic(EItemLogic::create());
        if (logic) {
            logic->setOpeningAnim(false);
            srand48(7);
            // A few taps spread over the board, the rules' frames between them.
            const int cells[][2] = {{4, 4}, {0, 0}, {8, 8}, {2, 6}, {6, 2}};
            for (const auto& cell : cells) {
                EItemList list;
                int count = 0, itemKind = EItemLogic::kNoItem;
                logic->touch(logic->getItemPosition(cell[0], cell[1]), list, count, itemKind, 0);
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
    platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path, path + ".png");
    platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(path);
    platform::SpriteFrameCache::getInstance().removeAll();
    cleanUp();
    return 0;
}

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
            armature->update(1e6f);
        }
    }
    manager.removeAll();
    platform::AutoreleasePool::instance().clear();
    cleanUp();
    return 0;
}

}  // namespace fuzz
