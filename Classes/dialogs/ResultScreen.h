#pragma once
// What the passed and the failed screen share: the star rule, the score roll-up and the way
// back into the level (or to the lives popup when the lives do not pay for it).
#include <functional>
#include <string>

#include "platform/base/Geometry.h"

namespace platform {
class Label;
class Node;
}  // namespace platform

namespace result {

// Star `star` (1–3) is earned when the run score is strictly above that star's score. The map
// marks a level's stars with "at or above" instead: the two rules differ on purpose, and a
// score equal to a star's score lights it on the map but not here.
bool starEarned(int runScore, int star);
// The run score of the level being played against its star scores.
bool starEarned(int star);

// Where the roll-up puts digit `index` (0 = most significant) of a `count`-digit score, and
// when that digit settles: right to left, 0.3 s apart.
platform::Vec2 scoreDigitPosition(int index, int count);
float scoreDigitDelay(int index, int count);

// One digit of the roll-up: the ten digit pictures flick by, 0.05 s each, from `delay` on,
// and the digit's own picture stays from `delay` + 0.5 s.
void rollDigit(platform::Node* screen, int digit, const platform::Vec2& position, float delay);

// The whole roll-up of the run score: `changScore` (the screen's own) for every digit, then the
// roll sound.
using DigitRoll = std::function<void(int digit, const platform::Vec2& position, float delay)>;
void rollUpScore(int score, const DigitRoll& changScore);

// The headline over a result screen, with the level numbered as the map numbers it:
// "Level 3 passed!" or "Level 3 failed".
std::string headline(int level, bool passed);
// The name of the band the headline stands on.
constexpr const char* kHeadlineBandName = "headlineBand";
// The headline of the level just played, above the screen's stars; returns its label.
platform::Label* addHeadline(platform::Node* screen, bool passed);
// A line of dark ink on the result board at `position`, centred.
platform::Label* addBoardLine(platform::Node* screen, const std::string& text, const platform::Vec2& position,
                              float fontSize);

// The out-of-lives popup over `screen`.
void openLivesPopup(platform::Node* screen);
// Plays the current level again in a new level scene, or opens the lives popup when the lives
// are short.
void restartLevel(platform::Node* screen);

}  // namespace result
