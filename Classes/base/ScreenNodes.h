#pragma once
// Placing atlas pictures and buttons on a screen: the two calls every screen's layout is made of.
#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Button.h"

namespace platform {
class Node;
class Sprite;
}  // namespace platform

namespace screen {

// The atlas frame `frame` added to `parent` at `position`, z `z`. Null (and a log line from the
// frame cache) when the pack has no such frame, or when there is no parent to hold it.
platform::Sprite* addPicture(platform::Node* parent, const std::string& frame, const platform::Vec2& position,
                             int z = 0);

// A button of atlas frames (`pressed` also shows while it is disabled) added to `parent` at
// `position`, z `z`. With a handler it answers taps; without one it is a picture that can be
// enabled later. Null when a frame is missing or there is no parent.
platform::Button* addButton(platform::Node* parent, const std::string& normal, const std::string& pressed,
                            const platform::Vec2& position, int z = 0,
                            const platform::Button::TouchCallback& handler = nullptr);

}  // namespace screen
