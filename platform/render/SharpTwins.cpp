#include "platform/render/SharpTwins.h"

#include "platform/base/Log.h"
#include "platform/data/ImageInfo.h"

namespace platform {

std::string sharpTwinPath(const std::string& fullPath) {
    const std::string::size_type slash = fullPath.find_last_of('/');
    if (slash == std::string::npos) return std::string(kSharpFolder) + "/" + fullPath;
    return fullPath.substr(0, slash + 1) + kSharpFolder + fullPath.substr(slash);
}

std::string plainPathOfSharpTwin(const std::string& fullPath) {
    const std::string marker = std::string("/") + kSharpFolder + "/";
    const std::string::size_type at = fullPath.rfind(marker);
    if (at == std::string::npos || fullPath.find('/', at + marker.size()) != std::string::npos) return {};
    return fullPath.substr(0, at) + fullPath.substr(at + marker.size() - 1);
}

const std::string& SharpTwins::twinOf(const std::string& fullPath) {
    auto found = m_twins.find(fullPath);
    if (found != m_twins.end()) return found->second;
    std::string& twin = m_twins[fullPath];
    const std::string candidate = sharpTwinPath(fullPath);
    Size plain, sharp;
    if (!readImageSize(candidate, sharp)) return twin;  // no twin: the plain picture it is
    if (!readImageSize(fullPath, plain)) return twin;
    if (sharp.width != plain.width * 2 || sharp.height != plain.height * 2) {
        logError("Renderer: '%s' is %gx%g, not twice '%s' (%gx%g): drawing the plain picture",
                 candidate.c_str(), sharp.width, sharp.height, fullPath.c_str(), plain.width, plain.height);
        return twin;
    }
    twin = candidate;
    return twin;
}

}  // namespace platform
