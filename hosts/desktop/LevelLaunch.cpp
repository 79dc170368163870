#include "hosts/desktop/LevelLaunch.h"

#include <string>

#include "base/SceneFlow.h"
#include "data/EGameData.h"
#include "data/LevelFile.h"
#include "level/EGameScene.h"
#include "platform/app/Director.h"
#include "platform/data/FileUtils.h"

namespace desktop {

std::string checkLevel(long level) {
    const std::string file = EGameData::kLevelFile;
    if (!platform::FileUtils::getInstance().isFileExist(file)) {
        return "--level: the data pack has no level file '" + file + "'";
    }
    const LevelFile levels = LevelFile::read(file);
    if (!levels.readable()) return "--level: the level file '" + file + "' cannot be read";
    const int count = levels.levelCount();
    if (level < 0 || level >= count) {
        return "--level: there is no level " + std::to_string(level) + " (the level file has levels 0 to " +
               std::to_string(count - 1) + ")";
    }
    if (!levels.level(static_cast<int>(level))) {
        return "--level: level " + std::to_string(level) + " cannot be read from '" + file + "'";
    }
    return "";
}

void openLevelAfterLoading(long level) {
    const int number = static_cast<int>(level);
    // The number is captured by value because the callback runs after this function has returned.
    // The run state is loaded before the scene is created, so the scene starts with this level's
    // data in place.
    flow::setFirstScreen([number]() -> platform::Scene* {
        EGameData::getInstance()->init(number);
        return EGameScene::create();
    });
}

std::string levelReport() {
    if (!dynamic_cast<EGameScene*>(platform::Director::getInstance().getRunningScene())) return "level=none";
    EGameData* run = EGameData::getInstance();
    std::string line = "level=" + std::to_string(run->getNowLevel()) +
                       " steps=" + std::to_string(run->getStep()) +
                       " score=" + std::to_string(run->getRunScore()) + " targets=";
    bool first = true;
    for (const auto& [code, count] : run->m_mapTarget) {
        // Targets 1 and 2 with 10 and 5 left read "1:10,2:5".
        line += (first ? "" : ",") + std::to_string(code) + ":" + std::to_string(count);
        first = false;
    }
    return line;
}

}  // namespace desktop
