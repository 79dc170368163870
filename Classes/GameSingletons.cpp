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

void destroyGameSingletons() {
    // The profile first: it observes the host's reward notice, which the ad front end posts.
    EManual::destroyInstance();
    Advertisement::destroyInstance();
    TalkingData::destroyInstance();
    ESound::destroyInstance();
    iFormula::destroyInstance();
    EGameData::destroyInstance();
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
