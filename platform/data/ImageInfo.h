#pragma once
// Reads the pixel size of a PNG or JPEG from its header, without decoding it, and says
// whether a picture is small enough to decode: a 177-byte file may claim 60000 x 60000
// pixels, and decoding it would take 14 GB.
#include <cstdint>
#include <istream>
#include <string>

#include "platform/base/Geometry.h"

namespace platform {

// The largest picture decoded: a side a graphics card can hold, 128 MB of pixels.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 25;

// False when the file is missing or not a PNG/JPEG it understands.
bool readImageSize(const std::string& fullPath, Size& size);
bool readImageSize(std::istream& in, Size& size);

// True when `fullPath` is a PNG or JPEG whose header size is within the limits above;
// otherwise false with the reason in `why`. Call it before decoding a picture.
bool checkImageBeforeDecoding(const std::string& fullPath, std::string& why);
bool fitsDecodingLimits(const Size& size);

}  // namespace platform
