#include "platform/render/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/data/ImageInfo.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/scene/Label.h"

namespace platform {

namespace {
// Lines not drawn for this many frames are freed: labels that change every frame (a
// counter) would otherwise pile up textures.
constexpr unsigned long kLineLifetimeFrames = 120;
constexpr std::size_t kMaxCachedLines = 4096;
// Clear pixels around each line, so linear filtering fades out at the quad's edge instead of
// cutting through the glyphs.
constexpr int kTextPadding = 2;

// Rounds to a whole size and never goes below 1: 17.5 becomes 18 and 0.3 becomes 1.
int clampFontSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : m_renderer(renderer), m_ttf(fontLibrary()) {
    // TTF_Init counts its callers, so every renderer may init and quit it. Without the library
    // (already reported) there are no labels.
    m_ttfReady = m_ttf && m_ttf->init() == 0;
    if (m_ttf && !m_ttfReady)
        logError("Renderer: SDL_ttf cannot start (%s); labels are not drawn", SDL_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& entry : m_lines) {
        if (entry.second.line.texture) SDL_DestroyTexture(entry.second.line.texture);
    }
    for (auto& entry : m_fonts) {
        if (entry.second) m_ttf->closeFont(entry.second);
    }
    if (m_ttfReady) m_ttf->quit();
}

std::string TextRenderer::fontFileFor(const std::string& fontName) {
    std::string file = FontRegistry::fontFileFor(fontName);
    if (file.empty()) file = FontRegistry::fontFileFor("");
    // insert() reports true the first time a name is added, which limits the log to one line per
    // name.
    if (file.empty() && m_reportedNames.insert(fontName).second) {
        logError("Renderer: no font file for '%s' and no default font; its labels are not drawn",
                 fontName.c_str());
    }
    return file;
}

TTF_Font* TextRenderer::font(const std::string& file, int size) {
    if (!m_ttfReady || file.empty()) return nullptr;
    auto key = std::make_pair(file, size);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) return found->second;
    TTF_Font* opened = m_ttf->openFont(file.c_str(), size);
    if (!opened && m_reportedNames.insert(file).second) {
        logError("Renderer: cannot open font '%s' (%s); its labels are not drawn", file.c_str(),
                 SDL_GetError());
    }
    m_fonts[key] = opened;
    return opened;
}

Size TextRenderer::measure(const std::string& utf8Line, const std::string& fontName, float fontSize) {
    TTF_Font* f = font(fontFileFor(fontName), clampFontSize(fontSize));
    if (!f) return Size();
    int width = 0, height = 0;
    if (!utf8Line.empty() && m_ttf->sizeUtf8(f, utf8Line.c_str(), &width, &height) != 0) width = 0;
    return Size(static_cast<float>(width), static_cast<float>(m_ttf->fontHeight(f)));
}

float TextRenderer::lineHeight(const std::string& fontName, float fontSize) {
    TTF_Font* f = font(fontFileFor(fontName), clampFontSize(fontSize));
    return f ? static_cast<float>(m_ttf->fontHeight(f)) : 0.0f;
}

const TextLine& TextRenderer::line(const std::string& utf8Line, const std::string& fontName, int pixelSize) {
    if (utf8Line.empty()) return m_emptyLine;
    std::string file = fontFileFor(fontName);
    std::string key = file;
    key += '\0';
    key += std::to_string(pixelSize);
    key += '\0';
    key += utf8Line;
    auto found = m_lines.find(key);
    if (found != m_lines.end()) {
        found->second.lastUsed = m_frame;
        return found->second.line;
    }

    CachedLine& cached = m_lines[key];
    cached.lastUsed = m_frame;
    TTF_Font* f = font(file, std::max(1, pixelSize));
    if (!f) return cached.line;
    // A line is a picture too: one far wider than any output is refused before it is made.
    int width = 0, height = 0;
    if (m_ttf->sizeUtf8(f, utf8Line.c_str(), &width, &height) != 0 ||
        !fitsDecodingLimits(Size(static_cast<float>(width + 2 * kTextPadding),
                                 static_cast<float>(height + 2 * kTextPadding)))) {
        logError(
            "Renderer: a line of %zu bytes in '%s' at %d pixels would be %d x %d pixels; it is not drawn",
            utf8Line.size(), file.c_str(), pixelSize, width, height);
        return cached.line;
    }
    SDL_Surface* text = m_ttf->renderUtf8Blended(f, utf8Line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!text) return cached.line;
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(
        0, text->w + 2 * kTextPadding, text->h + 2 * kTextPadding, 32, SDL_PIXELFORMAT_ARGB8888);
    if (padded) {
        SDL_FillRect(padded, nullptr, SDL_MapRGBA(padded->format, 255, 255, 255, 0));
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_NONE);
        SDL_Rect at{kTextPadding, kTextPadding, text->w, text->h};
        SDL_BlitSurface(text, nullptr, padded, &at);
        cached.line.texture = SDL_CreateTextureFromSurface(m_renderer, padded);
        SDL_FreeSurface(padded);
    }
    if (cached.line.texture) {
        SDL_SetTextureBlendMode(cached.line.texture, SDL_BLENDMODE_BLEND);
        cached.line.width = text->w;
        cached.line.height = text->h;
        cached.line.padding = kTextPadding;
    }
    SDL_FreeSurface(text);
    return cached.line;
}

void TextRenderer::endFrame() {
    ++m_frame;
    // Sweeps every 120 frames unless the cache is full. A line last used in frame 1 has age 119 at
    // frame 120 and stays, then goes at frame 240.
    if (m_frame % kLineLifetimeFrames != 0 && m_lines.size() < kMaxCachedLines) return;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        // While the cache is full, entries go whatever their age, in the container's order. Once
        // the size drops below the limit, the rest of the loop removes just the old ones.
        if (m_frame - it->second.lastUsed >= kLineLifetimeFrames || m_lines.size() >= kMaxCachedLines) {
            if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
