#include "base/Motion.h"

#include "platform/data/KeyValueStore.h"

namespace motion {

bool reduced() { return platform::KeyValueStore::getInstance().getIntegerForKey(kReducedKey, 0) != 0; }

void setReduced(bool reduced) {
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    store.setIntegerForKey(kReducedKey, reduced ? 1 : 0);
    store.flush();
}

}  // namespace motion
