#pragma once
// The SDL2 renderer: draws the scene graph into a window or an offscreen software surface
// and writes PNG screenshots.
//
// Design points map to pixels with one uniform scale and y flipped. By default the 640-point
// width fills the output and the visible height follows its aspect ratio; with a game size
// (setGameSize) the game keeps that size and is letterboxed into an output of any shape:
// the bars take the frame's clear colour and nothing is drawn over them (Letterbox.h). Textures are loaded
// once per full path and shared by every sprite that names them; a file that cannot be loaded is logged once
// and its pictures are skipped.
//
// A frame is beginFrame() (clears), any number of draw calls (Director::drawScene walks
// the running scene into this target), then present() for a window. The host clears
// before every Director::step; when a slow frame runs several steps it turns drawing off
// for all but the last, which is the one shown.
//
// A window's frame is kept as a list of plain drawing commands and painted at present():
// a frame whose commands equal those of the frame shown is neither painted nor presented,
// so a still screen costs the scene walk and no pixels. A frame that differs repaints only
// the rectangles where it differs (FrameDamage.h) into the kept picture and, where the
// display allows, sends only those (RendererKept.cpp). invalidate() presents the next one
// whole (the window was uncovered or resized). Offscreen renderers paint at once.
//
// SDL stays out of this header: callers that own a window pass it as an opaque pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Letterbox.h"
#include "platform/render/SharpTwins.h"
#include "platform/scene/RenderTarget.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
union SDL_Event;

namespace platform {

class TextureCache;
class TextRenderer;
struct QuadPieces;
class FrameDamage;
class PartialPresent;

class Renderer final : public RenderTarget {
public:
    // Draws into `window` (which must outlive the renderer). Tries an accelerated renderer
    // (with vsync when `vsync`) and falls back to SDL's software one. Null, with one log
    // line, when neither can be made.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool vsync);
    // Draws into a surface of its own, without any video device: the headless host and
    // the tests use it. Null, with one log line, when the sizes are not positive.
    static std::unique_ptr<Renderer> createOffscreen(int widthPixels, int heightPixels);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Registers the label fonts with FontRegistry: "Arial" and "" (the default) map to
    // fonts/DejaVuSans.ttf of the data pack when FileUtils finds it, else to the system's
    // DejaVu Sans. Called by both factories; FileUtils' data root should be set first.
    static void registerDefaultFonts();

    void beginFrame(Color4B clearColour = Color4B(0, 0, 0, 255));
    void present();  // shows the frame in the window; nothing offscreen
    // The next present paints and presents even an unchanged frame.
    void invalidate() { m_mustPresent = true; }
    // Frames present() painted, and those it found unchanged and skipped (a window's only).
    long paintedFrames() const { return m_paintedFrames; }
    long skippedFrames() const { return m_skippedFrames; }
    // What the painted frames drew, summed over them: a bare program drawing as much can be
    // compared with the game (the host logs the mean per frame). Gathered only while debug
    // lines are shown.
    struct PaintTotals {
        long texturedQuads = 0;
        long solidQuads = 0;
        long textureSwitches = 0;    // a quad whose texture differs from the one before it
        double pixels = 0;           // the quads' area in output pixels, within their clips
        double repaintedPixels = 0;  // the output painted again (all of it, or what changed)
        long repaintedRects = 0;     // the rectangles that was in (a whole frame is one)
        long partFrames = 0;         // frames whose changed parts alone went to the display
    };
    const PaintTotals& paintTotals() const { return m_paintTotals; }
    // Writes what has been drawn so far (opaque RGB). False, with one log line, on failure.
    bool saveScreenshot(const std::string& pngPath);

    // A window's renderer keeps the picture on the screen in a texture of its own (where
    // SDL's renderer can draw into textures), paints again only what a frame changed (see
    // FrameDamage.h) and, where the display allows, sends only those parts. Off, every frame
    // is painted whole (the comparison the tests make).
    void setDamageRepaint(bool enabled) { m_damageRepaint = enabled; }
    bool hasKeptPicture() const { return m_damage && !m_keptFailed; }
    // The pixels the last present painted again (0 when it found the frame unchanged).
    long lastRepaintedPixels() const { return m_lastRepainted; }
    // The kept picture as RGBA rows, top row first: what the window shows. False without one.
    bool readKeptPicture(std::vector<std::uint8_t>& rgba);

    // The game's size in points, letterboxed into the output from the next frame on; an
    // empty size: the width fills the output (the default).
    void setGameSize(Size points);
    // Where the game is drawn in the output (as of the last frame begun).
    const Letterbox& getLetterbox() const { return m_letterbox; }

    int getOutputWidth() const { return m_outputWidth; }
    int getOutputHeight() const { return m_outputHeight; }
    float getPixelsPerPoint() const { return m_pixelsPerPoint; }
    // The texture file drawn for `fullPath` at the current pixels per point: its sharp twin
    // on a high-density output when there is one (SharpTwins.h), else the file itself.
    const std::string& textureFileFor(const std::string& fullPath);
    bool isOffscreen() const { return m_offscreen; }
    bool hasVsync() const { return m_vsync; }
    // While off, draw calls paint nothing (clips and measuring still work): the host's
    // catch-up steps run the game without painting frames nobody will see.
    void setDrawingEnabled(bool enabled) { m_drawing = enabled; }
    bool isDrawingEnabled() const { return m_drawing; }
    bool isPainting() const override { return m_drawing; }
    // Textures currently loaded (a file that failed counts as none).
    std::size_t loadedTextureCount() const;
    // Their pixels as 32-bit RGBA, each texture counted once.
    std::size_t loadedTextureBytes() const;
    // How many drawn frames a plain picture may go unused before it is let go (default: half
    // a minute at 60 frames a second); atlases stay.
    void setTextureIdleFrames(std::uint64_t frames);

    // --- RenderTarget
    void drawTexture(const TextureRegion& region, const Quad& quad, Color4B tint, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1) override;
    void drawSolid(const Quad& quad, Color4B colour) override;
    void drawText(const std::string& utf8, const std::string& fontName, float fontSize,
                  const AffineTransform& transform, Size box, int hAlign, Color4B colour) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    Size measureText(const std::string& utf8, const std::string& fontName, float fontSize) override;

    struct Command;  // one recorded drawing command (Renderer.cpp)

private:
    Renderer(SDL_Renderer* renderer, void* ownedSurface, bool offscreen, bool vsync);
    void refreshOutputSize();
    Vec2 toPixels(const Vec2& worldPoint) const;
    void applyClip();
    bool clippedOut() const;
    // Corners bl, br, tr, tl in output pixels; `textKey` tells text lines apart (their
    // textures are evicted and their addresses reused). Recorded or painted at once.
    void renderTexturedQuad(SDL_Texture* texture, const SDL_Vertex (&corners)[4], unsigned long textKey = 0);
    void renderSolid(const SDL_Vertex (&corners)[4]);
    void record(const Command& command);
    void execute(const Command& command);
    // Paints the recorded frame (window renderers).
    void paintRecorded();
    // The kept picture (RendererKept.cpp).
    void attachWindow(SDL_Window* window);
    bool keepsPicture();
    bool ensureKeptPicture();
    void presentKept();
    void paintDamaged();
    void releaseKeptPicture();
    static int onRenderReset(void* renderer, SDL_Event* event);
    void countPainted();  // adds the frame just painted to the paint totals

    struct PixelRect {
        int x, y, w, h;
    };
    bool isLetterboxed() const;     // the picture leaves bars in the output
    PixelRect pictureRect() const;  // the picture's pixels in the output

    SDL_Renderer* m_renderer;
    void* m_surface;  // the offscreen SDL_Surface, owned; null for a window
    bool m_offscreen;
    bool m_vsync;
    bool m_softwareTriangles = false;  // SDL's own triangle filler: big quads are cut (QuadSplit.h)
    bool m_drawing = true;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    float m_pixelsPerPoint = 1;
    SharpTwins m_sharpTwins;
    Size m_gameSize;  // empty: fit the width
    Letterbox m_letterbox;
    std::vector<PixelRect> m_clips;  // each already intersected with the one below
    bool m_recording = false;        // a window's frames are recorded, painted at present
    bool m_mustPresent = true;
    bool m_painted = false;  // the recorded frame was painted (a screenshot)
    long m_paintedFrames = 0;
    long m_skippedFrames = 0;
    PaintTotals m_paintTotals;
    std::vector<Command> m_commands;       // this frame's
    std::vector<Command> m_shownCommands;  // the frame on the screen
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<TextRenderer> m_text;
    std::unique_ptr<QuadPieces> m_pieces;  // the software path's cut quad, kept between quads
    SDL_Window* m_window = nullptr;
    SDL_Texture* m_kept = nullptr;  // the picture on the screen, null where not kept
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    bool m_keptValid = false;  // it holds the frame on the screen (m_shownCommands)
    bool m_damageRepaint = true;
    bool m_keptFailed = false;
    long m_lastRepainted = 0;
    std::unique_ptr<FrameDamage> m_damage;
    std::unique_ptr<PartialPresent> m_partial;
};

}  // namespace platform
