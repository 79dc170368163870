#include "GameSingletons.h"

#include "base/SceneFlow.h"
#include "board/EItemLogic.h"
#include "board/iFormula.h"
#include "bridge/Advertisement.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "level/EItemLayer.h"
#include "platform/app/Director.h"
#include "platform/base/Ref.h"

const std::vector<GameSingleton>& gameSingletons() {
    // The profile first: it observes the host's reward notice, which the ad front end posts.
    static const std::vector<GameSingleton> all = {
        {"EManual", [] { EManual::getInstance(); }, EManual::hasInstance, EManual::destroyInstance},
        {"Advertisement", [] { Advertisement::sharedAdvertisement(); }, Advertisement::hasInstance,
         Advertisement::destroyInstance},
        {"TalkingData", [] { TalkingData::sharedTalkingData(); }, TalkingData::hasInstance,
         TalkingData::destroyInstance},
        {"ESound", [] { ESound::getInstance(); }, ESound::hasInstance, ESound::destroyInstance},
        {"iFormula", [] { iFormula::getInstance(); }, iFormula::hasInstance, iFormula::destroyInstance},
        {"EGameData", [] { EGameData::getInstance(); }, EGameData::hasInstance, EGameData::destroyInstance},
    };
    return all;
}

void destroyGameSingletons() {
    for (const GameSingleton& singleton : gameSingletons()) singleton.destroy();
}

void stopGame() {
    platform::Director::reset();
    platform::AutoreleasePool::instance().clear();
    flow::reset();
    destroyGameSingletons();
    // Last: nothing of the old game is left to move them again.
    EItemLayer::resetSharedState();
    EItemLogic::resetSharedState();
}
