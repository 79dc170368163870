#pragma once
// Atlas frames by name. Frame lists are property lists in the common packer format
// (format 2 or 3: "frames" → name → "frame", "offset", "rotated", "sourceSize";
// "metadata" → "textureFileName"); the texture file given by the caller wins over the one
// named inside. A missing or malformed list is one logged error and adds nothing.
#include <map>
#include <string>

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
    void removeAll();

private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, bool> m_reportedMissing;
};

}  // namespace platform
