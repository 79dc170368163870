/*
 * Reads packer property lists into SpriteFrames and serves them by name from one shared map.
 * addSpriteFramesWithFile settles the texture path first, then turns the entries into frames and
 * hands them to addSpriteFrame. Adding a frame and removeAll both raise the generation, which
 * tells ResolvedFrame to look its raw pointer up again.
 */
#include "platform/scene/SpriteFrameCache.h"

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/base/Value.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"

namespace platform {

namespace {

// Reads the numbers of a packer string such as "{{2,2},{64,64}}" or "{0,0}".
bool parseNumbers(const std::string& text, float* out, int wanted) {
    int found = 0;
    const char* p = text.c_str();
    // Characters that cannot begin a number are stepped over, so "{{2,2},{64,64}}" gives 2, 2, 64,
    // 64. Text after the last wanted number is not read.
    while (*p && found < wanted) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            // For a lone sign or dot strtof leaves `end` at `p`; without this return the loop
            // would stay there for ever.
            if (end == p) return false;
            out[found++] = v;
            p = end;
        } else {
            ++p;
        }
    }
    return found == wanted;
}

// Serves lists that use either of two key names; `a` wins when both are present. The result refers
// into `dict` or to the shared null value, so it must not outlive `dict`.
const Value& firstOf(const ValueMap& dict, const char* a, const char* b) {
    static const Value* null = new Value();
    auto found = dict.find(a);
    if (found != dict.end()) return found->second;
    found = dict.find(b);
    return found != dict.end() ? found->second : *null;
}

// Keeps the slash so a file name can be appended: "ui/shop.plist" gives "ui/", "shop.plist" gives
// "".
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "ui.v2/shop" becomes "ui.v2/shop.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string plistPath = files.fullPathForFilename(plist);
    if (plistPath.empty()) {
        logError("SpriteFrameCache: frame list \"%s\" not found", plist.c_str());
        return 0;
    }
    const ValueMap root = PlistReader::readDictionary(plistPath);
    if (root.empty()) return 0;  // the reader has logged why
    // The conditional yields a temporary map, which the const reference keeps alive to the end of
    // the function.
    const ValueMap& frames = root.count("frames") ? root.at("frames").asValueMap() : ValueMap();
    if (frames.empty()) {
        logError("SpriteFrameCache: \"%s\" holds no frames", plist.c_str());
        return 0;
    }

    std::string textureName = textureFile;
    if (textureName.empty()) {
        const Value& metadata = root.count("metadata") ? root.at("metadata") : Value();
        // A texture named in the list is relative to the list's directory: "shop.png" in
        // "ui/shop.plist" becomes "ui/shop.png". With neither key set, the list's own name with
        // ".png" is used.
        textureName = metadata["textureFileName"].asString();
        if (textureName.empty()) textureName = metadata["realTextureFileName"].asString();
        if (textureName.empty())
            textureName = replaceExtension(plist, ".png");
        else
            textureName = directoryOf(plist) + textureName;
    }
    std::string texturePath = files.fullPathForFilename(textureName);
    if (texturePath.empty()) {
        logError("SpriteFrameCache: texture \"%s\" of \"%s\" not found", textureName.c_str(), plist.c_str());
        // The frames are still added under the unresolved name, so lookups and content sizes keep
        // working without the texture.
        texturePath = textureName;
    }

    int added = 0;
    for (const auto& [name, entry] : frames) {
        const ValueMap& info = entry.asValueMap();
        float rect[4] = {0, 0, 0, 0};
        if (!parseNumbers(firstOf(info, "frame", "textureRect").asString(), rect, 4)) {
            logError("SpriteFrameCache: frame \"%s\" of \"%s\" has no readable rectangle", name.c_str(),
                     plist.c_str());
            continue;
        }
        float offset[2] = {0, 0};
        const std::string offsetText = firstOf(info, "offset", "spriteOffset").asString();
        // A failed parse may already have written the first number, so both are set back to 0.
        if (!offsetText.empty() && !parseNumbers(offsetText, offset, 2)) offset[0] = offset[1] = 0;
        // Without a source size the picture counts as untrimmed and takes the rectangle's size.
        float source[2] = {rect[2], rect[3]};
        const std::string sourceText = firstOf(info, "sourceSize", "spriteSourceSize").asString();
        if (!sourceText.empty() && !parseNumbers(sourceText, source, 2)) {
            source[0] = rect[2];
            source[1] = rect[3];
        }
        const bool rotated = firstOf(info, "rotated", "textureRotated").asBool();
        SpriteFrame* frame =
            SpriteFrame::create(texturePath, Rect(rect[0], rect[1], rect[2], rect[3]), rotated,
                                Vec2(offset[0], offset[1]), Size(source[0], source[1]));
        addSpriteFrame(frame, name);
        ++added;
    }
    // Frames given straight to addSpriteFrame do not mark their texture as an atlas.
    if (added > 0) m_atlasTextures.insert(texturePath);
    return added;
}

// A frame under a name already in use replaces the old one and drops the cache's hold on it, so a
// pointer from an earlier lookup may no longer be valid. A null frame changes nothing, not even
// the generation.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    m_frames[name] = RefPtr<SpriteFrame>(frame);
    m_reportedMissing.erase(name);
    ++m_generation;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = m_frames.find(name);
    if (found != m_frames.end()) return found->second.get();
    if (!m_reportedMissing[name]) {
        m_reportedMissing[name] = true;
        logError("SpriteFrameCache: frame \"%s\" not found", name.c_str());
    }
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return m_frames.count(name) != 0; }

std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    names.reserve(m_frames.size());
    for (const auto& entry : m_frames) names.push_back(entry.first);
    return names;
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    // Forgetting the reported names lets a frame that is still missing be logged again after a
    // reload.
    m_reportedMissing.clear();
    m_atlasTextures.clear();
    ++m_generation;
}

}  // namespace platform
