// Readers that take text or bytes directly.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/targets/FuzzTargets.h"
#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/Script.h"
#include "hosts/desktop/ScriptPlayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Value.h"
#include "platform/data/ImageInfo.h"
#include "platform/data/PlistReader.h"
#include "platform/scene/Button.h"
#include "platform/scene/Scene.h"

namespace fuzz {

namespace {

// The length is passed along, so zero bytes inside the input are kept instead of ending the text.
std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace

// The result and the error text are ignored: refusing bad input is a normal outcome, and only a
// crash counts.
int plist(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    platform::Value root;
    std::string error;
    platform::PlistReader::parse(text(data, size), root, &error);
    return 0;
}

int image(const uint8_t* data, size_t size) {
    std::istringstream in(text(data, size));
    platform::Size imageSize;
    // The limits are tried only on a size that was really read from the header.
    if (platform::readImageSize(in, imageSize)) platform::fitsDecodingLimits(imageSize);
    return 0;
}

int script(const uint8_t* data, size_t size) {
    platform::LogCapture quiet;
    desktop::ScriptParse parsed = desktop::parseScript(text(data, size), "fuzz");
    if (!parsed.ok) return 0;

    // The moments a run steps through: each event's, and a few along each drag, as fixed steps
    // would meet them (a full run at 60 steps a second is too slow for a fuzzer).
    std::vector<double> moments;
    for (const desktop::ScriptEvent& event : parsed.events) {
        moments.push_back(event.time);
        if (event.kind != desktop::ScriptEvent::Kind::Drag) continue;
        for (int k = 1; k <= 4; ++k) moments.push_back(event.time + event.duration * k / 4);
    }
    std::sort(moments.begin(), moments.end());
    if (moments.size() > 4000) moments.resize(4000);

    // A scene that takes the touches and keys: a button (its press and release) under a
    // listener that follows every touch, and a keyboard listener.
    platform::Director::reset();
    platform::Director& director = platform::Director::getInstance();
    director.setView(platform::View::create("fuzz", platform::Size(640, 1136)));
    director.setDesignResolutionSize(640, 1136, platform::ResolutionPolicy::FIXED_WIDTH);
    int touches = 0, keys = 0;
    {
        platform::RefPtr<platform::Scene> scene(platform::Scene::create());
        director.runWithScene(scene.get());
        if (platform::Button* button = platform::Button::create()) {
            button->setContentSize(platform::Size(300, 300));
            button->setPosition(platform::Vec2(320, 568));
            button->setTouchEnabled(true);
            button->addTouchEventListener(
                [&touches](platform::Ref*, platform::Button::TouchEventType) { ++touches; });
            scene->addChild(button);
        }
        auto* follower = platform::EventListenerTouchOneByOne::create();
        follower->onTouchBegan = [&touches](platform::Touch*, platform::Event*) { return ++touches > 0; };
        follower->onTouchMoved = [&touches](platform::Touch*, platform::Event*) { ++touches; };
        follower->onTouchEnded = [&touches](platform::Touch*, platform::Event*) { ++touches; };
        director.getEventDispatcher().addEventListenerWithFixedPriority(follower, 1);
        auto* keyboard = platform::EventListenerKeyboard::create();
        keyboard->onKeyReleased = [&keys](int, platform::Event*) { ++keys; };
        director.getEventDispatcher().addEventListenerWithFixedPriority(keyboard, 1);
        director.step(0);

        desktop::ScriptPlayer player(std::move(parsed.events));
        double previous = 0;
        for (double moment : moments) {
            player.dispatchInputDue(moment, director.getEventDispatcher());
            player.takeScreenshotsDue(moment);
            director.step(static_cast<float>(std::min(moment - previous, 0.25)));
            previous = moment;
        }
        // One step past the last moment ends every drag.
        player.dispatchInputDue(previous + desktop::kMaxScriptSeconds, director.getEventDispatcher());
        player.takeScreenshotsDue(previous + desktop::kMaxScriptSeconds);
        if (!player.finished()) __builtin_trap();  // a script that cannot end would hang a run
        director.getEventDispatcher().removeEventListener(follower);
        director.getEventDispatcher().removeEventListener(keyboard);
    }
    platform::Director::reset();
    platform::AutoreleasePool::instance().clear();
    return 0;
}

int commandLine(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::istringstream lines(text(data, size));
    std::string line;
    while (std::getline(lines, line)) args.push_back(line);
    // A blank line becomes an empty argument, and a last line without a line break still counts.
    desktop::parseCommandLine(args);
    return 0;
}

}  // namespace fuzz
