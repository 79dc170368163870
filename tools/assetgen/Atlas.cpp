#include "Atlas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

constexpr int kPadding = 2;  // keeps bilinear sampling from bleeding between frames

// Position of the picture itself, inside its padding; frame is an index into m_frames.
struct Placement {
    size_t frame;
    int x, y;
};

// Works one character at a time, so the ampersand of an entity it has just written is not escaped
// again: "a&b" becomes "a&amp;b".
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

// Adding a name a second time replaces the picture in its old slot. Unique names also give the
// sorts in write a definite order.
void Atlas::add(const std::string& frameName, Canvas picture) {
    for (Frame& frame : m_frames) {
        if (frame.name == frameName) {
            frame.picture = std::move(picture);
            return;
        }
    }
    m_frames.push_back(Frame{frameName, std::move(picture)});
}

bool Atlas::has(const std::string& frameName) const {
    return std::any_of(m_frames.begin(), m_frames.end(), [&](const Frame& f) { return f.name == frameName; });
}

const std::vector<std::string> Atlas::frameNames() const {
    std::vector<std::string> names;
    for (const Frame& frame : m_frames) names.push_back(frame.name);
    return names;
}

bool Atlas::write(const std::string& directory) const {
    // Shelf packing, tallest first (ties by name so the layout never depends on order of adding).
    std::vector<size_t> order(m_frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (m_frames[a].picture.height() != m_frames[b].picture.height()) {
            return m_frames[a].picture.height() > m_frames[b].picture.height();
        }
        return m_frames[a].name < m_frames[b].name;
    });
    int widest = 0;
    long area = 0;
    for (const Frame& frame : m_frames) {
        widest = std::max(widest, frame.picture.width() + 2 * kPadding);
        area +=
            static_cast<long>(frame.picture.width() + 2 * kPadding) * (frame.picture.height() + 2 * kPadding);
    }
    // At most 1024 wide (taller instead): SDL's software renderer draws large frames far
    // into wider textures with the wrong texels.
    int textureWidth = 256;
    while (textureWidth < 1024 &&
           (textureWidth < widest || static_cast<long>(textureWidth) * textureWidth < area)) {
        textureWidth *= 2;
    }
    textureWidth = std::max(textureWidth, widest);
    std::vector<Placement> placements;
    int x = 0, y = 0, shelfHeight = 0;
    for (size_t index : order) {
        const Canvas& picture = m_frames[index].picture;
        int w = picture.width() + 2 * kPadding, h = picture.height() + 2 * kPadding;
        if (x + w > textureWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        placements.push_back(Placement{index, x + kPadding, y + kPadding});
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    int textureHeight = std::max(1, y + shelfHeight);
    Canvas texture(textureWidth, textureHeight);
    for (const Placement& p : placements) {
        const Canvas& picture = m_frames[p.frame].picture;
        texture.draw(picture, p.x + picture.width() / 2.0f, p.y + picture.height() / 2.0f);
    }
    std::string textureFile = m_name + ".png";
    if (!texture.savePng(directory + "/" + textureFile)) return false;

    std::sort(placements.begin(), placements.end(), [&](const Placement& a, const Placement& b) {
        return m_frames[a.frame].name < m_frames[b.frame].name;
    });
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // The frame list is in the texture's pixels: a scale-2 atlas has the same layout as its
    // scale-1 twin with every number doubled.
    const int scale = texture.scale();
    for (const Placement& p : placements) {
        const Frame& frame = m_frames[p.frame];
        int w = frame.picture.pixelWidth(), h = frame.picture.pixelHeight();
        plist << "        <key>" << xmlEscape(frame.name) << "</key>\n        <dict>\n"
              << "            <key>frame</key>\n            <string>{{" << p.x * scale << "," << p.y * scale
              << "},{" << w << "," << h << "}}</string>\n"
              << "            <key>offset</key>\n            <string>{0,0}</string>\n"
              << "            <key>rotated</key>\n            <false/>\n"
              << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << w << "," << h
              << "}}</string>\n"
              << "            <key>sourceSize</key>\n            <string>{" << w << "," << h << "}</string>\n"
              << "        </dict>\n";
    }
    plist << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
          << "        <key>format</key>\n        <integer>2</integer>\n"
          << "        <key>realTextureFileName</key>\n        <string>" << textureFile << "</string>\n"
          << "        <key>size</key>\n        <string>{" << texture.pixelWidth() << ","
          << texture.pixelHeight() << "}</string>\n"
          << "        <key>textureFileName</key>\n        <string>" << textureFile << "</string>\n"
          << "    </dict>\n</dict>\n</plist>\n";
    std::ofstream out(directory + "/" + m_name + ".plist", std::ios::binary);
    out << plist.str();
    return static_cast<bool>(out);
}

}  // namespace assetgen
