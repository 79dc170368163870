#pragma once
// Sprite atlases: frames packed into one texture, written as "<name>.png" and the frame list
// "<name>.plist" in the common packer format 2 (see data/README.md).
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

class Atlas final {
public:
    explicit Atlas(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    void add(const std::string& frameName, Canvas picture);
    bool has(const std::string& frameName) const;
    const std::vector<std::string> frameNames() const;
    // Packs and writes both files into `directory`; false when a file cannot be written.
    bool write(const std::string& directory) const;

private:
    struct Frame {
        std::string name;
        Canvas picture;
    };
    std::string m_name;
    std::vector<Frame> m_frames;
};

}  // namespace assetgen
