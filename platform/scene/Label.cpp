/*
 * Keeps a text with its font name and size, and holds the node's content size in step with them.
 * Creation and each change of text or size run updateContentSize, which goes through the text line
 * by line, and draw hands the whole text to the render target with the size found there.
 * FontRegistry is a separate table, shared by the whole process, that turns font names into files.
 */
#include "platform/scene/Label.h"

#include <algorithm>
#include <map>

#include "platform/app/Director.h"
#include "platform/base/Assert.h"
#include "platform/scene/RenderTarget.h"

namespace platform {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        // Empty pieces are kept: "a\n" gives "a" and "", and an empty text gives one empty line,
        // so there is at least one line to measure.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::size_t codePoints(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

struct Fonts {
    std::map<std::string, std::string> files;
    std::string defaultFile;
};

Fonts& fonts() {
    // Made on first use and never freed, so it can be used at any point of startup or exit.
    static auto* registry = new Fonts();
    return *registry;
}

}  // namespace

Label::Label() { m_anchor = Vec2(0.5f, 0.5f); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new Label();
    if (!label->init()) {
        PLATFORM_REPORT("Label::create initialize return false");
        delete label;
        return nullptr;
    }
    label->m_text = text;
    label->m_fontName = fontName;
    // A size of zero or less becomes 12 here, whereas setSystemFontSize ignores such a size and
    // keeps the current one.
    label->m_fontSize = fontSize > 0 ? fontSize : 12;
    label->updateContentSize();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    updateContentSize();
}

void Label::setSystemFontSize(float size) {
    if (size <= 0) return;
    m_fontSize = size;
    updateContentSize();
}

void Label::updateContentSize() {
    // The size depends on the renderer attached at this moment. A label made before there was one
    // keeps its estimate until its text or size changes.
    RenderTarget* target = Director::getInstance().getRenderTarget();
    float width = 0, height = 0;
    for (const std::string& line : splitLines(m_text)) {
        if (target) {
            const Size measured = target->measureText(line, m_fontName, m_fontSize);
            width = std::max(width, measured.width);
            // A line measured with no height still takes up its row, 24 high at font size 20.
            height += measured.height > 0 ? measured.height : 1.2f * m_fontSize;
        } else {
            // "abcd" at size 20 is estimated as 0.6 * 20 * 4 = 48 wide.
            width = std::max(width, 0.6f * m_fontSize * static_cast<float>(codePoints(line)));
            height += 1.2f * m_fontSize;
        }
    }
    setContentSize(Size(width, height));
}

void Label::draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) {
    if (m_text.empty() || displayedOpacity == 0) return;
    // The text colour is multiplied by the node's colour, with 255 as neutral: 200 with 128 gives
    // 25600 / 255, cut to 100.
    const Color4B colour(static_cast<uint8_t>(m_textColour.r * m_color.r / 255),
                         static_cast<uint8_t>(m_textColour.g * m_color.g / 255),
                         static_cast<uint8_t>(m_textColour.b * m_color.b / 255),
                         static_cast<uint8_t>(m_textColour.a * displayedOpacity / 255));
    target.drawText(m_text, m_fontName, m_fontSize, world, m_contentSize, static_cast<int>(m_alignment),
                    colour);
}

void FontRegistry::setFontFile(const std::string& fontName, const std::string& file) {
    fonts().files[fontName] = file;
}

void FontRegistry::setDefaultFontFile(const std::string& file) { fonts().defaultFile = file; }

std::string FontRegistry::fontFileFor(const std::string& fontName) {
    auto found = fonts().files.find(fontName);
    if (found != fonts().files.end()) return found->second;
    // "Arial", "" and any font the pack does not carry are drawn in the default font.
    return fonts().defaultFile;
}

}  // namespace platform
