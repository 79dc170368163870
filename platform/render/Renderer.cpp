#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/PartialPresent.h"
#include "platform/render/QuadSplit.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Label.h"
#include "platform/scene/SpriteFrameCache.h"

namespace platform {

namespace {

constexpr float kDesignWidth = 640.0f;
constexpr const char* kPackFont = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Two triangles that share the diagonal from corner 0 to corner 2. Each half of the array is a
// whole triangle, and renderOneQuad() relies on that to draw them separately.
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The texture pixel of the point (u, v) of a region's picture, with u running left to right
// and v top to bottom in the picture's upright orientation.
SDL_FPoint regionTexel(const TextureRegion& region, float u, float v) {
    const Rect& r = region.rect;
    // `rect.size` holds the upright size even for a rotated region. With origin (10, 20), width 30
    // and height 8, the upright top-left (0, 0) maps to texel (18, 20) when rotated, and the
    // top-right (1, 0) maps to (18, 50).
    if (!region.rotated) return {r.origin.x + u * r.size.width, r.origin.y + v * r.size.height};
    // Stored turned 90° clockwise: the picture's left edge runs along the top of the stored
    // block (which is `height` pixels wide and `width` pixels tall).
    return {r.origin.x + (1 - v) * r.size.height, r.origin.y + u * r.size.width};
}

SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// SDL's software renderer draws a two-triangle quad that looks like a rectangle as a plain
// (possibly flipped) copy, which loses a quarter turn between the picture and the screen
// (a rotated node, or a mirrored rotated atlas frame). Such quads go one triangle per call,
// which no renderer mistakes for a copy.
bool quarterTurnedOnScreen(const SDL_Vertex* v) {
    // Compares the edge from corner 0 to corner 1 on screen and in the texture. A quarter turn
    // shows when one is horizontal and the other vertical. Texture coordinates are fractions of
    // the texture size, so their tolerance is a thousand times tighter than the one for pixels.
    constexpr float kFlat = 1e-3f;
    const float sx = v[1].position.x - v[0].position.x, sy = v[1].position.y - v[0].position.y;
    const float tx = v[1].tex_coord.x - v[0].tex_coord.x, ty = v[1].tex_coord.y - v[0].tex_coord.y;
    return (std::fabs(sy) < kFlat && std::fabs(tx) < kFlat * 1e-3f) ||
           (std::fabs(sx) < kFlat && std::fabs(ty) < kFlat * 1e-3f);
}

// `v`: four corners, bl, br, tr, tl.
void renderOneQuad(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* v) {
    if (!quarterTurnedOnScreen(v)) {
        SDL_RenderGeometry(renderer, texture, v, 4, kQuadIndices, 6);
        return;
    }
    // One call per triangle: SDL cannot pair them up into a copy.
    SDL_RenderGeometry(renderer, texture, v, 4, kQuadIndices, 3);
    // Starting three indices in gives the second triangle, corners 0, 2 and 3, from the same four
    // vertices.
    SDL_RenderGeometry(renderer, texture, v, 4, kQuadIndices + 3, 3);
}

// A quad's area in pixels, cut down by the share of its bounding box that lies in `area`
// (exact for the upright quads nearly all frames are made of).
double coveredPixels(const SDL_Vertex (&v)[4], const SDL_Rect& area) {
    // `twice` gathers the cross products of neighbouring corners, which add up to twice the signed
    // area. The sign depends on the winding, hence the fabs at the end. A 10 x 10 quad with its
    // left half outside `area` has twice = 200 in size, box = 100, inX = 5 and inY = 10, so it
    // counts 100 * 50 / 100 = 50 pixels.
    double twice = 0;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& a = v[i].position;
        const SDL_FPoint& b = v[(i + 1) % 4].position;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        x0 = std::min(x0, a.x), x1 = std::max(x1, a.x), y0 = std::min(y0, a.y), y1 = std::max(y1, a.y);
    }
    const double box = static_cast<double>(x1 - x0) * (y1 - y0);
    // A quad squashed to a line has no box area, and the share computed below would divide by
    // zero.
    if (box <= 0) return 0;
    const double inX = std::min<double>(x1, area.x + area.w) - std::max<double>(x0, area.x);
    const double inY = std::min<double>(y1, area.y + area.h) - std::max<double>(y0, area.y);
    if (inX <= 0 || inY <= 0) return 0;
    return std::fabs(twice) / 2 * (inX * inY / box);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    std::istringstream stream(text);
    while (std::getline(stream, current)) lines.push_back(current);
    // getline() yields nothing for the empty piece after a final newline, so it is added here:
    // "a\n" gives "a" and "". Empty text gives one empty line, so the result has at least one
    // entry.
    if (lines.empty() || (!text.empty() && text.back() == '\n')) lines.emplace_back();
    return lines;
}

}  // namespace

void Renderer::registerDefaultFonts() {
    std::string file = FileUtils::getInstance().fullPathForFilename(kPackFont);
    if (file.empty()) {
        // Opening the file is just a test that it exists and can be read. The handle is closed at
        // once and the path alone is kept.
        SDL_RWops* probe = SDL_RWFromFile(kSystemFont, "rb");
        if (probe) {
            SDL_RWclose(probe);
            file = kSystemFont;
        }
    }
    if (file.empty()) {
        logError("Renderer: no label font (neither %s in the data pack nor %s); labels are not drawn",
                 kPackFont, kSystemFont);
        return;
    }
    // "Arial", "" and any font the pack lacks already fall back to the default font.
    FontRegistry::setDefaultFontFile(file);
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        PLATFORM_REPORT("Renderer::createForWindow without a window");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        logWarning("Renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logError("Renderer: cannot draw into the window (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    bool hasVsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    registerDefaultFonts();
    std::unique_ptr<Renderer> made(new Renderer(renderer, nullptr, false, hasVsync));
    made->attachWindow(window);
    return made;
}

std::unique_ptr<Renderer> Renderer::createOffscreen(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        logError("Renderer: an offscreen surface of %d x %d pixels cannot be made", widthPixels,
                 heightPixels);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        logError("Renderer: cannot make an offscreen surface (%s)", SDL_GetError());
        return nullptr;
    }
    // The software renderer draws straight into `surface` but does not own it, so the surface has
    // to outlive the renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        logError("Renderer: cannot draw offscreen (%s)", SDL_GetError());
        // No Renderer object exists yet to take ownership, so the surface is freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    registerDefaultFonts();
    return std::unique_ptr<Renderer>(new Renderer(renderer, surface, true, false));
}

Renderer::Renderer(SDL_Renderer* renderer, void* ownedSurface, bool offscreen, bool vsync)
    : m_renderer(renderer),
      m_surface(ownedSurface),
      m_offscreen(offscreen),
      m_vsync(vsync),
      m_textures(std::make_unique<TextureCache>(renderer,
                                                [](const std::string& file) {
                                                    const SpriteFrameCache& frames =
                                                        SpriteFrameCache::getInstance();
                                                    return frames.isAtlasTexture(file) ||
                                                           frames.isAtlasTexture(plainPathOfSharpTwin(file));
                                                })),
      m_text(std::make_unique<TextRenderer>(renderer)),
      m_pieces(std::make_unique<QuadPieces>()) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    m_softwareTriangles =
        offscreen || (SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
    m_recording = !offscreen;
    refreshOutputSize();
}

Renderer::~Renderer() {
    // Textures belong to the SDL renderer: free them before it goes.
    releaseKeptPicture();
    m_text.reset();
    m_textures.reset();
    SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(static_cast<SDL_Surface*>(m_surface));
}

void Renderer::refreshOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    // A new size (often seen here before the window's event arrives) is painted and sent
    // whole: the screen's old picture no longer matches, and parts sent to a window system
    // that has not caught up with the size can lie outside its buffer.
    if (w != m_outputWidth || h != m_outputHeight) m_mustPresent = true;
    m_outputWidth = w;
    m_outputHeight = h;
    const Size game = m_gameSize.width > 0 && m_gameSize.height > 0
                          ? m_gameSize
                          : Size(kDesignWidth, kDesignWidth * static_cast<float>(h) / static_cast<float>(w));
    m_letterbox = Letterbox::fit(game, static_cast<float>(w), static_cast<float>(h));
    if (!m_letterbox.isEmpty()) m_pixelsPerPoint = m_letterbox.pixelsPerPoint;
}

void Renderer::setGameSize(Size points) {
    m_gameSize = points;
    refreshOutputSize();
    invalidate();
}

bool Renderer::isLetterboxed() const {
    return m_letterbox.width < static_cast<float>(m_outputWidth) ||
           m_letterbox.height < static_cast<float>(m_outputHeight);
}

std::size_t Renderer::loadedTextureCount() const { return m_textures->loadedCount(); }
std::size_t Renderer::loadedTextureBytes() const { return m_textures->loadedBytes(); }
void Renderer::setTextureIdleFrames(std::uint64_t frames) { m_textures->setIdleFrames(frames); }

namespace {
Renderer::Command blankCommand() {
    Renderer::Command command;
    // Fields that a kind does not use stay zero, so leftover memory cannot make two equal commands
    // differ.
    std::memset(&command, 0, sizeof command);
    return command;
}
bool sameCommands(const std::vector<Renderer::Command>& a, const std::vector<Renderer::Command>& b) {
    // Order counts as well as content: the same quads drawn in another order make a different
    // frame.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Renderer::Command)) == 0;
}
unsigned long textKeyOf(const std::string& text, const std::string& font, int pixelSize) {
    // Mixes in one byte at a time by xor and multiply, starting from a value that depends on the
    // pixel size.
    std::uint64_t hash = 1469598103934665603ull ^ static_cast<std::uint64_t>(pixelSize);
    for (const std::string* part : {&text, &font}) {
        for (unsigned char c : *part) hash = (hash ^ c) * 1099511628211ull;
        // Marks the end of each string with 0xff, a byte that valid UTF-8 does not contain.
        // Without it, text "ab" with font "c" would hash the same as text "a" with font "bc".
        hash = (hash ^ 0xff) * 1099511628211ull;
    }
    // Setting the lowest bit keeps the key from being 0, the value that pictures use, even where
    // unsigned long has 32 bits.
    return static_cast<unsigned long>(hash | 1);
}
}  // namespace

void Renderer::record(const Command& command) { m_commands.push_back(command); }

void Renderer::execute(const Command& command) {
    switch (command.kind) {
        case Command::kClear:
            SDL_RenderSetClipRect(m_renderer, nullptr);
            SDL_SetRenderDrawColor(m_renderer, command.colour.r, command.colour.g, command.colour.b,
                                   command.colour.a);
            SDL_RenderClear(m_renderer);
            return;
        case Command::kSolid:
            SDL_RenderGeometry(m_renderer, nullptr, command.vertices, 4, kQuadIndices, 6);
            return;
        case Command::kClip:
            SDL_RenderSetClipRect(m_renderer, command.hasClip ? &command.area : nullptr);
            return;
        case Command::kQuad:
            break;
    }
    if (!m_softwareTriangles) {
        renderOneQuad(m_renderer, command.texture, command.vertices);
        return;
    }
    int width = 0, height = 0;
    if (SDL_QueryTexture(command.texture, nullptr, nullptr, &width, &height) != 0) return;
    splitForSoftwareRenderer(command.vertices, width, height, command.area, *m_pieces);
    for (int i = 0; i < m_pieces->count(); ++i)
        renderOneQuad(m_renderer, command.texture, &m_pieces->corners[4 * i]);
}

void Renderer::renderTexturedQuad(SDL_Texture* texture, const SDL_Vertex (&v)[4], unsigned long textKey) {
    Command command = blankCommand();
    command.kind = Command::kQuad;
    command.texture = texture;
    command.textKey = textKey;
    std::memcpy(command.vertices, v, sizeof command.vertices);
    command.area = SDL_Rect{0, 0, m_outputWidth, m_outputHeight};
    if (m_clips.empty() && isLetterboxed()) {
        const PixelRect picture = pictureRect();
        command.area = SDL_Rect{picture.x, picture.y, picture.w, picture.h};
    }
    if (!m_clips.empty())
        command.area = SDL_Rect{m_clips.back().x, m_clips.back().y, m_clips.back().w, m_clips.back().h};
    if (m_recording) {
        record(command);
    } else {
        execute(command);
    }
}

void Renderer::renderSolid(const SDL_Vertex (&v)[4]) {
    Command command = blankCommand();
    command.kind = Command::kSolid;
    std::memcpy(command.vertices, v, sizeof command.vertices);
    if (m_recording) {
        record(command);
    } else {
        execute(command);
    }
}

void Renderer::paintRecorded() {
    const bool kept = keepsPicture();
    if (kept) SDL_SetRenderTarget(m_renderer, m_kept);
    for (const Command& command : m_commands) execute(command);
    if (kept) SDL_SetRenderTarget(m_renderer, nullptr);
    m_painted = true;
    // The figures feed one debug line at exit: gathered only when it will be shown.
    if (debugLinesShown()) countPainted();
}

void Renderer::countPainted() {
    const SDL_Texture* previous = nullptr;
    for (const Command& command : m_commands) {
        if (command.kind == Command::kQuad) {
            ++m_paintTotals.texturedQuads;
            // Solid quads leave `previous` alone. The sequence A, A, solid, A, B counts four
            // textured quads and two switches, the first of them for the opening A.
            if (command.texture != previous) ++m_paintTotals.textureSwitches;
            previous = command.texture;
            m_paintTotals.pixels += coveredPixels(command.vertices, command.area);
        } else if (command.kind == Command::kSolid) {
            ++m_paintTotals.solidQuads;
            m_paintTotals.pixels +=
                coveredPixels(command.vertices, SDL_Rect{0, 0, m_outputWidth, m_outputHeight});
        }
    }
}

void Renderer::beginFrame(Color4B clearColour) {
    if (!m_clips.empty()) {
        PLATFORM_REPORT("Renderer: a clip was pushed and never popped in the last frame");
        m_clips.clear();
    }
    m_text->endFrame();
    // A frame that paints nothing keeps the last picture: clearing it would cost a pass over
    // every pixel for nothing.
    if (!m_drawing) return;
    m_textures->beginFrame();
    refreshOutputSize();
    Command clear = blankCommand();
    clear.kind = Command::kClear;
    clear.colour = SDL_Color{clearColour.r, clearColour.g, clearColour.b, clearColour.a};
    if (m_recording) {
        m_commands.clear();
        // A frame painted for a screenshot and never shown left the kept picture unlike the screen.
        if (m_painted && m_kept) m_keptValid = false;
        m_painted = false;
        record(clear);
    } else {
        execute(clear);
    }
    // The clear filled the bars; what follows stays inside the picture.
    if (isLetterboxed()) applyClip();
}

void Renderer::present() {
    if (m_offscreen) return;
    if (m_recording) {
        if (!m_mustPresent && sameCommands(m_commands, m_shownCommands)) {
            ++m_skippedFrames;
            m_lastRepainted = 0;
            m_painted = false;  // a screenshot's painting of it left the kept picture as it was
            return;
        }
        if (keepsPicture()) {
            presentKept();
            m_shownCommands.swap(m_commands);
            m_commands.clear();
            m_mustPresent = false;
            ++m_paintedFrames;
            return;
        }
        if (!m_painted) paintRecorded();
        m_shownCommands.swap(m_commands);
        m_commands.clear();
        m_mustPresent = false;
    }
    ++m_paintedFrames;
    SDL_RenderPresent(m_renderer);
}

bool Renderer::saveScreenshot(const std::string& pngPath) {
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, m_outputWidth, m_outputHeight, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) {
        logError("Renderer: cannot make a screenshot surface (%s)", SDL_GetError());
        return false;
    }
    if (m_recording && !m_painted) paintRecorded();
    // A kept picture is where the frame was painted.
    if (m_kept) SDL_SetRenderTarget(m_renderer, m_kept);
    // Reading back ignores the clip, but SDL reads only inside the clip rectangle on some
    // backends: drop it for the read.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    bool ok =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    if (m_kept) SDL_SetRenderTarget(m_renderer, nullptr);
    applyClip();
    const ImageLibrary* images = imageLibrary();
    if (!ok) {
        logError("Renderer: cannot read the frame back (%s)", SDL_GetError());
    } else if (!images) {
        logError("Renderer: cannot write the screenshot '%s' without SDL_image", pngPath.c_str());
        ok = false;
    } else if (images->savePng(shot, pngPath.c_str()) != 0) {
        logError("Renderer: cannot write the screenshot '%s' (%s)", pngPath.c_str(), SDL_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

Vec2 Renderer::toPixels(const Vec2& p) const { return m_letterbox.toPixels(p); }

bool Renderer::clippedOut() const {
    // Checking the top entry is enough: a clip pushed inside an empty one comes out empty too.
    return !m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0);
}

void Renderer::drawTexture(const TextureRegion& region, const Quad& quad, Color4B tint, float u0, float v0,
                           float u1, float v1) {
    if (!m_drawing || tint.a == 0 || clippedOut()) return;
    const std::string& file = textureFileFor(region.textureFile);
    const LoadedTexture* texture = m_textures->get(file);
    TextureRegion sharp;
    const TextureRegion* drawn = &region;
    if (&file != &region.textureFile) {
        if (texture) {
            sharp = TextureRegion{file, doubledRect(region.rect), region.rotated};
            drawn = &sharp;
        } else {
            texture = m_textures->get(region.textureFile);  // the twin would not load
        }
    }
    if (!texture || texture->width <= 0 || texture->height <= 0) return;

    // Corners in the quad's order: bottom-left, bottom-right, top-right, top-left.
    const Vec2 corners[4] = {quad.bl, quad.br, quad.tr, quad.tl};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 pixel = toPixels(corners[i]);
        SDL_FPoint texel = regionTexel(*drawn, us[i], vs[i]);
        vertices[i].position = SDL_FPoint{pixel.x, pixel.y};
        vertices[i].color = toSdl(tint);
        vertices[i].tex_coord = SDL_FPoint{texel.x / texture->width, texel.y / texture->height};
    }
    renderTexturedQuad(texture->texture, vertices);
}

const std::string& Renderer::textureFileFor(const std::string& fullPath) {
    if (m_pixelsPerPoint <= kSharpPixelsPerPoint) return fullPath;
    const std::string& twin = m_sharpTwins.twinOf(fullPath);
    return twin.empty() ? fullPath : twin;
}

void Renderer::drawSolid(const Quad& quad, Color4B colour) {
    if (!m_drawing || colour.a == 0 || clippedOut()) return;
    const Vec2 corners[4] = {quad.bl, quad.br, quad.tr, quad.tl};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 pixel = toPixels(corners[i]);
        vertices[i].position = SDL_FPoint{pixel.x, pixel.y};
        vertices[i].color = toSdl(colour);
        // Has no effect on an untextured quad, but the array starts uninitialised and these bytes
        // are compared between frames, so they must be set.
        vertices[i].tex_coord = SDL_FPoint{0, 0};
    }
    renderSolid(vertices);
}

void Renderer::drawText(const std::string& utf8, const std::string& fontName, float fontSize,
                        const AffineTransform& transform, Size box, int hAlign, Color4B colour) {
    if (!m_drawing || utf8.empty() || colour.a == 0 || clippedOut()) return;
    // Taken at the design size, so line spacing in points does not change with the window's scale,
    // unlike the glyph textures below.
    const float lineHeight = m_text->lineHeight(fontName, fontSize);
    if (lineHeight <= 0) return;
    // Rendered at the output's pixel size so the text stays sharp at any window scale.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * m_pixelsPerPoint)));
    const std::vector<std::string> lines = splitLines(utf8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = m_text->line(lines[i], fontName, pixelSize);
        const unsigned long textKey = m_recording ? textKeyOf(lines[i], fontName, pixelSize) : 0;
        // An empty line, or one that could not be rendered, draws nothing but still takes up its
        // row, because the position comes from `i`.
        if (!line.texture) continue;
        float width = line.width / m_pixelsPerPoint;
        float height = line.height / m_pixelsPerPoint;
        float left = 0;
        // With a box 200 points wide and a line of 80, centring gives left = 60 and right
        // alignment gives 120. Other values of hAlign keep 0.
        if (hAlign == static_cast<int>(TextHAlignment::Center)) left = (box.width - width) / 2;
        if (hAlign == static_cast<int>(TextHAlignment::Right)) left = box.width - width;
        // Lines are stacked from the top of the box downwards: in a box 100 high with a line
        // height of 28, the tops are at 100, 72 and 44.
        float top = box.height - static_cast<float>(i) * lineHeight;
        // The texture has a border that width and height leave out. The quad grows by it on each
        // side, so the glyphs land where they would without one.
        const float pad = line.padding / m_pixelsPerPoint;
        const float x0 = left - pad, x1 = left + width + pad, y0 = top - height - pad, y1 = top + pad;
        Quad quad{transform.apply({x0, y0}), transform.apply({x1, y0}), transform.apply({x1, y1}),
                  transform.apply({x0, y1})};
        const Vec2 corners[4] = {quad.bl, quad.br, quad.tr, quad.tl};
        const SDL_FPoint texels[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        SDL_Vertex vertices[4];
        for (int c = 0; c < 4; ++c) {
            Vec2 pixel = toPixels(corners[c]);
            vertices[c].position = SDL_FPoint{pixel.x, pixel.y};
            vertices[c].color = toSdl(colour);
            vertices[c].tex_coord = texels[c];
        }
        renderTexturedQuad(line.texture, vertices, textKey);
    }
}

Renderer::PixelRect Renderer::pictureRect() const {
    return PixelRect{static_cast<int>(m_letterbox.left), static_cast<int>(m_letterbox.top),
                     static_cast<int>(m_letterbox.width), static_cast<int>(m_letterbox.height)};
}

void Renderer::pushClip(const Rect& worldRect) {
    const Vec2 topLeft = toPixels({worldRect.getMinX(), worldRect.getMaxY()});
    const Vec2 bottomRight = toPixels({worldRect.getMaxX(), worldRect.getMinY()});
    const int left = static_cast<int>(std::lround(topLeft.x));
    const int right = static_cast<int>(std::lround(bottomRight.x));
    const int top = static_cast<int>(std::lround(topLeft.y));
    const int bottom = static_cast<int>(std::lround(bottomRight.y));
    PixelRect clip{left, top, right - left, bottom - top};
    // The bars are never drawn over: every clip lies inside the picture.
    if (!m_clips.empty() || isLetterboxed()) {
        const PixelRect outer = m_clips.empty() ? pictureRect() : m_clips.back();
        int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
        int x1 = std::min(clip.x + clip.w, outer.x + outer.w),
            y1 = std::min(clip.y + clip.h, outer.y + outer.h);
        clip = PixelRect{x0, y0, x1 - x0, y1 - y0};
    }
    clip.w = std::max(0, clip.w);
    clip.h = std::max(0, clip.h);
    m_clips.push_back(clip);
    applyClip();
}

void Renderer::popClip() {
    if (m_clips.empty()) {
        PLATFORM_REPORT("Renderer::popClip without a clip");
        // An unmatched pop is reported and changes nothing.
        return;
    }
    m_clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // An empty clip draws nothing; SDL would take an empty rectangle as "no clip" on some
    // backends, so empty clips are kept out of SDL and checked before drawing instead.
    Command command = blankCommand();
    command.kind = Command::kClip;
    if (!m_clips.empty() && !clippedOut()) {
        const PixelRect& clip = m_clips.back();
        command.hasClip = 1;
        command.area = SDL_Rect{clip.x, clip.y, clip.w, clip.h};
    } else if (m_clips.empty() && isLetterboxed()) {
        const PixelRect picture = pictureRect();
        command.hasClip = 1;
        command.area = SDL_Rect{picture.x, picture.y, picture.w, picture.h};
    }
    if (m_recording) {
        record(command);
    } else {
        execute(command);
    }
}

Size Renderer::measureText(const std::string& utf8, const std::string& fontName, float fontSize) {
    // Measured at the design size rather than the scaled pixel size, so a layout does not depend
    // on the window.
    return m_text->measure(utf8, fontName, fontSize);
}

}  // namespace platform
