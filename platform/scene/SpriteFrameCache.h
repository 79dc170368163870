#pragma once
// Atlas frames by name. Frame lists are property lists in the common packer format
// (format 2 or 3: "frames" → name → "frame", "offset", "rotated", "sourceSize";
// "metadata" → "textureFileName"); the texture file given by the caller wins over the one
// named inside. A missing or malformed list is one logged error and adds nothing.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/base/Ref.h"
#include "platform/scene/SpriteFrame.h"

namespace platform {

class SpriteFrameCache final {
public:
    static SpriteFrameCache& getInstance();
    // Both names are resolved through FileUtils. Returns the number of frames added.
    int addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    int addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (and one logged error per name) when absent.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const;
    std::vector<std::string> frameNames() const;  // sorted
    // Whether `texturePath` (full) backs frames added from a frame list: an atlas the game
    // loaded up front to draw from anywhere, which the renderer keeps while it is unused.
    bool isAtlasTexture(const std::string& texturePath) const {
        return m_atlasTextures.count(texturePath) != 0;
    }
    void removeAll();
    // Changes whenever a frame is added or removed: a frame looked up under one generation
    // stays valid (and the same) until it changes.
    unsigned generation() const { return m_generation; }

private:
    unsigned m_generation = 1;
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, bool> m_reportedMissing;
    std::set<std::string> m_atlasTextures;
};

// A frame name kept with its frame, looked up again only after the cache changed: for
// pictures shown again and again (Sprite::setSpriteFrame(frame, name)).
struct ResolvedFrame {
    explicit ResolvedFrame(std::string frameName = {}) : name(std::move(frameName)) {}
    // Null when the cache has no such frame (logged once, as any lookup).
    SpriteFrame* get() {
        SpriteFrameCache& cache = SpriteFrameCache::getInstance();
        if (m_generation != cache.generation()) {
            m_frame = cache.getSpriteFrameByName(name);
            m_generation = cache.generation();
        }
        return m_frame;
    }

    std::string name;

private:
    SpriteFrame* m_frame = nullptr;  // the cache holds it while the generation stands
    unsigned m_generation = 0;
};

}  // namespace platform
