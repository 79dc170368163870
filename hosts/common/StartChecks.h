#pragma once
// What a host (the desktop, the browser) checks before it starts the game, so a run that
// cannot work says so and stops instead of running on: the data pack, the output size, the
// video driver.
#include <string>

namespace desktop {

// The largest output drawn: a side a graphics card can hold, 256 MB of pixels.
constexpr int kMaxOutputSide = 16384;
constexpr double kMaxOutputPixels = 67108864;

// "" when `dir` holds the game's level files and its main atlases, each one readable;
// otherwise a message naming what is missing and how to build the pack, or the first file
// that cannot be read and why.
std::string checkDataPack(const std::string& dir);

// "" when an output of `width` x `height` pixels can be drawn; otherwise why not.
std::string checkOutputSize(double width, double height);

// SDL's drivers that show nothing: a window run on them would run unseen and never end.
bool isRealVideoDriver(const char* driver);

}  // namespace desktop
