#pragma once
// High-density pictures: a texture file may have a sharp twin of the same name in a "2x"
// folder beside it, drawn at twice the pixels each way with the same layout (an atlas's frames
// at doubled rectangles). On an output with more than kSharpPixelsPerPoint pixels per design
// point the renderer draws the twin instead; sprites keep the sizes their frame lists and
// plain pictures give them, so nothing but the sharpness changes. A twin whose size is not
// exactly double is not used (logged once): its frames would land on the wrong texels.
#include <string>
#include <unordered_map>

#include "platform/base/Geometry.h"

namespace platform {

constexpr float kSharpPixelsPerPoint = 1.5f;
constexpr const char* kSharpFolder = "2x";

// "<folder>/2x/<name>" for "<folder>/<name>".
std::string sharpTwinPath(const std::string& fullPath);
// The other way: "<folder>/<name>" for "<folder>/2x/<name>"; empty for a path not in a "2x" folder.
std::string plainPathOfSharpTwin(const std::string& fullPath);

class SharpTwins final {
public:
    // The twin's full path, or empty when there is none that fits (answered once per file).
    const std::string& twinOf(const std::string& fullPath);

private:
    std::unordered_map<std::string, std::string> m_twins;
};

// The region of the same picture in a twin of twice the pixels.
inline Rect doubledRect(const Rect& r) {
    return Rect(r.origin.x * 2, r.origin.y * 2, r.size.width * 2, r.size.height * 2);
}

}  // namespace platform
