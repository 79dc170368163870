// What the page shows, for the browser tests (tests/web): which screen is up, and on a level
// its steps, score and the tap a simple player would make (the largest group). Read-only: the
// tests play through the page's own mouse events, as a player does.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "board/BoardGeometry.h"
#include "board/EItemLogic.h"
#include "data/EGameData.h"
#include "dialogs/UIFail.h"
#include "dialogs/UISuccess.h"
#include "level/EItemLayer.h"
#include "meta/UILoadingLayer.h"
#include "meta/UIMainLayer.h"
#include "meta/UIPropLayer.h"
#include "meta/UIStart.h"
#include "platform/app/Director.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/Scene.h"

namespace {

// The first visible T below `root`, depth first.
template <class T>
T* findShown(const platform::Node* root) {
    for (platform::Node* child : root->getChildren()) {
        if (!child->isVisible()) continue;
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* deeper = findShown<T>(child)) return deeper;
    }
    return nullptr;
}

// The cell whose group is the largest (two or more pieces); false when there is none.
bool largestGroup(EItemLogic& logic, int& bestColumn, int& bestRow) {
    std::size_t bestSize = 1;
    for (int row = 0; row < board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            EItemList group;
            logic.getEliminateItems(platform::Vec2(column, row), group, false);
            logic.DelRepeat(group);
            if (group.size() > bestSize) {
                bestSize = group.size();
                bestColumn = column;
                bestRow = row;
            }
        }
    }
    return bestSize > 1;
}

std::string levelState(EItemLayer& level) {
    EGameData* run = EGameData::getInstance();
    char text[160];
    std::snprintf(text, sizeof text, ",\"level\":%d,\"steps\":%d,\"score\":%d,\"guide\":%s",
                  run->getNowLevel(), run->getStep(), run->getRunScore(),
                  level.getGuideButton() ? "true" : "false");
    std::string state = text;
    int column = 0, row = 0;
    if (level.getItemLogic() && largestGroup(*level.getItemLogic(), column, row)) {
        const platform::Vec2 at = board::cellCentre(column, row);
        std::snprintf(text, sizeof text, ",\"move\":[%.1f,%.1f]", at.x, at.y);
        state += text;
    }
    return state;
}

}  // namespace

extern "C" {

// {"screen": "loading" | "title" | "map" | "start" | "level" | "passed" | "failed" | "other", ...,
//  "unsaved": whether the profile has changes no flush has written yet}
EMSCRIPTEN_KEEPALIVE const char* starfall_probe() {
    static std::string state;
    platform::Scene* scene = platform::Director::getInstance().getRunningScene();
    std::string screen = "other", extra;
    if (!scene) {
        screen = "none";
    } else if (findShown<UISuccess>(scene)) {
        screen = "passed";
    } else if (findShown<UIFail>(scene)) {
        screen = "failed";
    } else if (EItemLayer* level = findShown<EItemLayer>(scene)) {
        screen = "level";
        extra = levelState(*level);
    } else if (findShown<UIStart>(scene)) {
        screen = "start";
    } else if (findShown<UIPropLayer>(scene)) {
        screen = "map";
    } else if (findShown<UIMainLayer>(scene)) {
        screen = "title";
    } else if (findShown<UILoadingLayer>(scene)) {
        screen = "loading";
    }
    const bool unsaved = platform::KeyValueStore::getInstance().hasUnsavedChanges();
    state = "{\"screen\":\"" + screen + "\"" + extra + ",\"unsaved\":" + (unsaved ? "true" : "false") + "}";
    return state.c_str();
}

// A profile value as the game has it (stored or about to be), or `fallback` when absent.
EMSCRIPTEN_KEEPALIVE int starfall_profile_int(const char* key, int fallback) {
    return platform::KeyValueStore::getInstance().getIntegerForKey(key ? key : "", fallback);
}
}
