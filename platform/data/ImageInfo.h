#pragma once
// Reads the pixel size of a PNG or JPEG from its header, without decoding it.
#include <string>

#include "platform/base/Geometry.h"

namespace platform {

// False when the file is missing or not a PNG/JPEG it understands.
bool readImageSize(const std::string& fullPath, Size& size);

}  // namespace platform
