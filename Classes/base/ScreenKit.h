#pragma once
// Small pieces every screen uses: atlas pictures and buttons placed on it, numbers drawn as digit
// pictures and the modal backdrop of a dialog. (The button click lives with the sound switches:
// ESound::playClick.)
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Button.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {
class Node;
class Sprite;
}  // namespace platform

namespace screen {

// The window's height in design points (its width is always 640).
float windowHeight();

// Takes `node` off its parent (when it has one) but keeps it alive to the end of the frame: for
// a node that leaves from inside its own handler or update, which still runs on it.
void removeAtFrameEnd(platform::Node* node);

// The atlas frame `frame` added to `parent` at `position`, z `z`. Null only when there is no
// parent to hold it (a frame the pack lacks is logged by the frame cache and draws nothing).
platform::Sprite* addPicture(platform::Node* parent, const std::string& frame, const platform::Vec2& position,
                             int z = 0);

// A button of atlas frames (`pressed` also shows while it is disabled) added to `parent` at
// `position`, z `z`. With a handler it answers taps; without one it is a picture that can be
// enabled later. Null only when there is no parent (missing frames draw nothing).
platform::Button* addButton(platform::Node* parent, const std::string& normal, const std::string& pressed,
                            const platform::Vec2& position, int z = 0,
                            const platform::Button::TouchCallback& handler = nullptr);

// The decimal digits of `value`, most significant first (a negative value draws its
// magnitude; its sign has no picture).
std::vector<int> decimalDigits(int value);
// The same into `digits`, without allocating; returns how many.
int decimalDigits(int value, int (&digits)[10]);

// The frame name `pattern` makes with `value` in its one "%d" ("ui_game_item_0_%d.png").
std::string frameName(const std::string& pattern, int value);
// The atlas frame of one digit ("start_step_%d.png").
inline std::string digitFrame(const std::string& pattern, int digit) { return frameName(pattern, digit); }

// One sprite per digit of `value`, added to `parent` at z `z`: digit i at `first` + i·`step`.
// Returns the sprites, most significant first; the parent owns them.
std::vector<platform::Sprite*> addDigits(platform::Node* parent, const std::string& pattern, int value,
                                         const platform::Vec2& first, const platform::Vec2& step, int z = 0);

// The ten digit pictures of one pattern ("num_score_%d.png"), formatted once and looked up
// once per change of the frame cache: for numbers drawn again and again.
class DigitPictures {
public:
    explicit DigitPictures(const std::string& pattern);
    platform::ResolvedFrame& operator[](int digit) { return m_digits[digit]; }

private:
    platform::ResolvedFrame m_digits[10];
};

// addDigits with resolved pictures: nothing is formatted, and nothing allocated but the sprites.
void addDigits(platform::Node* parent, DigitPictures& pictures, int value, const platform::Vec2& first,
               const platform::Vec2& step, int z = 0);

// The backdrop that makes a dialog modal: an invisible full-screen "kong.png" button (touch
// enabled, scale 20, z −15) that swallows every touch, and a black layer of opacity 110 at
// z −10, `dimSize` large at the origin (the visible size when zero).
void addModalBackdrop(platform::Node* dialog, const platform::Size& dimSize = {0, 0});

}  // namespace screen
