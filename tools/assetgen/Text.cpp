#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

struct Fonts {
    std::string directory;
    // Keyed by (bold, size). A font that failed to open is kept as null, so it is not tried again
    // on each draw.
    std::map<std::pair<bool, int>, TTF_Font*> open;
};

Fonts& fonts() {
    static Fonts instance;
    return instance;
}

// The cache owns the returned font: callers must not close it, and must expect null.
TTF_Font* fontFor(bool bold, int size) {
    auto key = std::make_pair(bold, size);
    auto found = fonts().open.find(key);
    if (found != fonts().open.end()) return found->second;
    std::string file = fonts().directory + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts().open[key] = font;
    return font;
}

// Coverage from 0 to 1, row by row with no padding; width 0 means that nothing was rendered.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
};

Mask render(TTF_Font* font, const std::string& line, int outline) {
    Mask mask;
    // The outline is a setting of the shared font, so it goes back to 0 right after rendering;
    // otherwise later measurements and bodies would come out fattened.
    TTF_SetFontOutline(font, outline);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!rendered) return mask;
    // RGBA32 fixes the byte order in memory on every platform, which is why alpha is found at
    // offset 3 below.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return mask;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.alpha.resize(static_cast<size_t>(mask.width) * mask.height);
    SDL_LockSurface(surface);
    const auto* bytes = static_cast<const unsigned char*>(surface->pixels);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Surface rows can be padded, so the source steps by pitch while the mask steps by
            // width.
            mask.alpha[static_cast<size_t>(y) * mask.width + x] =
                bytes[y * surface->pitch + x * 4 + 3] / 255.0f;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return mask;
}

// An empty line between two others is kept, a final '\n' adds none, and empty text gives one empty
// line, so the result is never empty.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

int lineWidth(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.c_str(), &w, &h);
    return w;
}

}  // namespace

bool initFonts(const std::string& fontDirectory) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
    fonts().directory = fontDirectory;
    return fontFor(false, 20) != nullptr && fontFor(true, 20) != nullptr;
}

void closeFonts() {
    // Fonts must be closed while the library is still running, hence before TTF_Quit.
    for (auto& entry : fonts().open) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    fonts().open.clear();
    TTF_Quit();
}

void drawText(Canvas& canvas, const std::string& text, float cx, float cy, TextStyle style, float maxWidth) {
    std::vector<std::string> lines = splitLines(text);
    // Lay out and render in the canvas's stored pixels: a canvas of scale 2 gets the glyphs
    // rendered at twice the size, not magnified.
    const int scale = canvas.scale();
    cx *= static_cast<float>(scale);
    cy *= static_cast<float>(scale);
    maxWidth *= static_cast<float>(scale);
    style.outlineWidth *= scale;
    style.shadow *= static_cast<float>(scale);
    const int smallest = 6 * scale;
    int size = std::max(smallest, static_cast<int>(std::lround(style.size * static_cast<float>(scale))));
    TTF_Font* font = fontFor(style.bold, size);
    if (!font) return;
    if (maxWidth > 0) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            int widest = 0;
            for (const std::string& line : lines) widest = std::max(widest, lineWidth(font, line));
            if (widest + 2 * style.outlineWidth <= maxWidth || size <= smallest) break;
            size = std::max(
                smallest,
                std::min(size - 1, static_cast<int>(size * maxWidth / (widest + 2 * style.outlineWidth))));
            font = fontFor(style.bold, size);
            if (!font) return;
        }
    }
    // Centre on the capitals (baseline to cap height), so words sit visually centred.
    int lineStep = TTF_FontLineSkip(font);
    float capHeight = size * 0.73f;
    float firstBaseline = cy - lineStep * (static_cast<float>(lines.size()) - 1) / 2 + capHeight / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        Mask body = render(font, lines[i], 0);
        if (body.width == 0) continue;
        int x = static_cast<int>(std::lround(cx - body.width / 2.0f));
        int y = static_cast<int>(std::lround(firstBaseline + lineStep * static_cast<float>(i))) -
                TTF_FontAscent(font);
        float y0 = static_cast<float>(y), y1 = static_cast<float>(y + body.height);
        if (style.shadow > 0) {
            Mask shadowMask = style.outlineWidth > 0 ? render(font, lines[i], style.outlineWidth) : body;
            int grow = style.outlineWidth > 0 ? style.outlineWidth : 0;
            int s = static_cast<int>(std::lround(style.shadow));
            canvas.fillMask(shadowMask.alpha, shadowMask.width, shadowMask.height, x - grow + s / 2,
                            y - grow + s, solid(rgb(0x000000, 0.35f)));
        }
        if (style.outlineWidth > 0 && style.outline.a > 0) {
            Mask outline = render(font, lines[i], style.outlineWidth);
            canvas.fillMask(outline.alpha, outline.width, outline.height, x - style.outlineWidth,
                            y - style.outlineWidth, solid(style.outline));
        }
        canvas.fillMask(body.alpha, body.width, body.height, x, y,
                        linear(Vec2{0, y0 + body.height * 0.2f}, style.top, Vec2{0, y1 - body.height * 0.2f},
                               style.bottom));
    }
}

}  // namespace assetgen
