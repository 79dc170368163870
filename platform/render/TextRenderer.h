#pragma once
// Label text through SDL_ttf (DrawingLibraries.h): fonts opened per (file, pixel size), lines rendered white
// once and kept while they are drawn (the vertex colour tints them), and measuring.
//
// Measuring opens the font at the size in points, so a label's size does not depend on
// the window's scale; drawing opens it at the size in pixels so the text stays sharp.
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/base/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

struct FontLibrary;

struct TextLine {
    SDL_Texture* texture = nullptr;  // null for an empty line
    int width = 0;                   // pixels of the text itself
    int height = 0;
    // Transparent pixels around the text in the texture: the rows and columns at a quad's
    // edge can fall outside the rasterised area, and the underscore sits on the last row.
    int padding = 0;
};

class TextRenderer final {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The font file for a label font name ("" when no font is known; logged once per name).
    std::string fontFileFor(const std::string& fontName);
    // A single line's size in points; the height is the font's line height. Zero size
    // when no font can be opened.
    Size measure(const std::string& utf8Line, const std::string& fontName, float fontSize);
    // The font's line height in points.
    float lineHeight(const std::string& fontName, float fontSize);
    // A rendered line at `pixelSize`; null texture when it cannot be rendered.
    const TextLine& line(const std::string& utf8Line, const std::string& fontName, int pixelSize);
    // Frees lines that were not drawn for a while; call once per frame.
    void endFrame();

private:
    TTF_Font* font(const std::string& file, int size);

    struct CachedLine {
        TextLine line;
        unsigned long lastUsed = 0;
    };

    SDL_Renderer* m_renderer;
    const FontLibrary* m_ttf;  // null when SDL_ttf is not installed
    bool m_ttfReady = false;
    unsigned long m_frame = 0;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;  // null: failed to open
    std::unordered_map<std::string, CachedLine> m_lines;
    std::set<std::string> m_reportedNames;
    TextLine m_emptyLine;
};

}  // namespace platform
