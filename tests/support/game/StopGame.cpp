/*
 * Stops the game before emptying the asset caches, so the screens go before the frames and
 * armatures they use.
 */
#include "support/game/StopGame.h"

#include "GameSingletons.h"
#include "platform/scene/Armature.h"
#include "platform/scene/SpriteFrameCache.h"

namespace testing_support {

void stopGameAndForgetAssets() {
    stopGame();
    platform::SpriteFrameCache::getInstance().removeAll();
    platform::ArmatureDataManager::getInstance().removeAll();
}

}  // namespace testing_support
