#include "hosts/common/GameHostBridge.h"

#include <memory>

#include "bridge/Advertisement.h"
#include "data/EManual.h"
#include "hosts/common/DesktopHostBridge.h"
#include "platform/host/HostBridge.h"

namespace desktop {

void installGameHostBridge() {
    auto bridge = std::make_unique<DesktopHostBridge>(&Advertisement::rewardCallback);
    bridge->setRewards({{kAdShopVideo, EManual::kRewardGold}, {kAdFreeSteps, EManual::kRewardSteps}});
    platform::Host::set(std::move(bridge));
}

}  // namespace desktop
