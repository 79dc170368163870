#include "hosts/desktop/LevelLaunch.h"

#include <string>

#include "base/SceneFlow.h"
#include "data/EGameData.h"
#include "level/EGameScene.h"
#include "platform/app/Director.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"

namespace desktop {

std::string checkLevel(long level) {
    const std::string file = EGameData::kLevelFile;
    if (!platform::FileUtils::getInstance().isFileExist(file)) {
        return "--level: the data pack has no level file '" + file + "'";
    }
    const platform::ValueMap root = platform::PlistReader::readDictionary(file);
    if (root.empty()) return "--level: the level file '" + file + "' cannot be read";
    auto maxLevel = root.find("MaxLevel");
    const int levels = maxLevel == root.end() ? 0 : maxLevel->second.asInt();
    const std::string name = "level" + std::to_string(level);
    if (level < 0 || level >= levels) {
        return "--level: there is no level " + std::to_string(level) + " (the level file has levels 0 to " +
               std::to_string(levels - 1) + ")";
    }
    auto entry = root.find(name);
    if (entry == root.end() || entry->second.getType() != platform::Value::Type::Dict) {
        return "--level: level " + std::to_string(level) + " cannot be read from '" + file + "'";
    }
    return "";
}

void openLevelAfterLoading(long level) {
    const int number = static_cast<int>(level);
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
        line += (first ? "" : ",") + std::to_string(code) + ":" + std::to_string(count);
        first = false;
    }
    return line;
}

}  // namespace desktop
