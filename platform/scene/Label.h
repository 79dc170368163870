#pragma once
// A line (or lines) of text in a system font. Font names map to font files of the data
// pack through FontRegistry ("Arial" and "" map to the default font). The content size is
// measured with the attached renderer when there is one, otherwise estimated
// (0.6 × font size per character, 1.2 × font size per line). Anchor default (0.5, 0.5).
// create() and createWithSystemFont() never return null.
#include <string>

#include "platform/scene/Node.h"

namespace platform {

enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };

class Label final : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize) {
        return createWithSystemFont(text, fontName, fontSize);
    }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_fontSize; }
    const std::string& getSystemFontName() const { return m_fontName; }
    void setHorizontalAlignment(TextHAlignment alignment) { m_alignment = alignment; }
    TextHAlignment getHorizontalAlignment() const { return m_alignment; }
    void setTextColor(const Color4B& colour) { m_textColour = colour; }
    const Color4B& getTextColor() const { return m_textColour; }

    void draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity) override;

protected:
    Label();
    void updateContentSize();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 12;
    TextHAlignment m_alignment = TextHAlignment::Center;
    Color4B m_textColour;
};

// Where label fonts come from; the renderer registers the files it found.
class FontRegistry final {
public:
    static void setFontFile(const std::string& fontName, const std::string& file);
    static void setDefaultFontFile(const std::string& file);
    static std::string fontFileFor(const std::string& fontName);  // "" if none known
};

}  // namespace platform
