// The window's kept picture: frames are painted into a texture that holds the picture on
// the screen, only where they changed, and copied from it to the window.
//
// Why a texture: what a GL back buffer holds after a swap is undefined unless the driver
// says otherwise, and Mesa's llvmpipe under X (the software GL of a machine without a GPU
// driver) says nothing (no GLX_EXT_buffer_age). A texture the renderer draws into keeps its
// pixels for certain. Where the display can take parts of the back buffer
// (PartialPresent.h), only the changed rectangles are copied and sent; elsewhere the whole
// texture is copied (one opaque pass, cheaper than painting the frame's overlapping,
// blended pictures) and presented.
#include <SDL.h>

#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/PartialPresent.h"
#include "platform/render/RenderCommand.h"
#include "platform/render/Renderer.h"

namespace platform {

void Renderer::attachWindow(SDL_Window* window) {
    m_window = window;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0) return;
    // SDL's software renderer clips its scaled copies by moving their source rectangles,
    // which can shift a picture's pixels at a clip's edge: it paints whole frames.
    if ((info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return;
    m_damage = std::make_unique<FrameDamage>();
    m_partial = PartialPresent::create(window, m_renderer);
    SDL_AddEventWatch(&Renderer::onRenderReset, this);
}

int Renderer::onRenderReset(void* self, SDL_Event* event) {
    // The GL lost its textures (or the whole device): the kept picture with them.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        auto* renderer = static_cast<Renderer*>(self);
        renderer->m_keptValid = false;
        renderer->m_mustPresent = true;
    }
    return 0;
}

void Renderer::releaseKeptPicture() {
    if (m_damage) SDL_DelEventWatch(&Renderer::onRenderReset, this);
    if (m_kept) SDL_DestroyTexture(m_kept);
    m_kept = nullptr;
    m_keptValid = false;
}

bool Renderer::keepsPicture() {
    // The first frame goes straight to the window: making the texture and drawing through it
    // (the GL compiles the state it needs) would hold up the first picture by some 15 ms.
    return m_paintedFrames > 0 && ensureKeptPicture();
}

bool Renderer::ensureKeptPicture() {
    if (!m_damage || m_keptFailed) return false;
    if (m_kept && m_keptWidth == m_outputWidth && m_keptHeight == m_outputHeight) return true;
    // First frame or a new output size: a fresh picture, painted whole.
    if (m_kept) SDL_DestroyTexture(m_kept);
    m_keptValid = false;
    m_kept = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_outputWidth,
                               m_outputHeight);
    if (!m_kept) {
        logWarning("Renderer: no texture to keep the window's picture in (%s); every frame is painted whole",
                   SDL_GetError());
        m_keptFailed = true;
        return false;
    }
    SDL_SetTextureBlendMode(m_kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_kept, SDL_ScaleModeNearest);
    m_keptWidth = m_outputWidth;
    m_keptHeight = m_outputHeight;
    return true;
}

void Renderer::paintDamaged() {
    const SDL_Rect output{0, 0, m_outputWidth, m_outputHeight};
    // Each rectangle from scratch: the clear, then every draw that reaches it, in its clip
    // cut to the rectangle.
    for (const SDL_Rect& rect : m_damage->rects()) {
        bool clippedAway = false;
        for (std::size_t i = 0; i < m_commands.size(); ++i) {
            const Command& command = m_commands[i];
            switch (command.kind) {
                case Command::kClear:
                    // SDL's clear ignores the clip: a fill that replaces the pixels instead.
                    SDL_RenderSetClipRect(m_renderer, &rect);
                    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(m_renderer, command.colour.r, command.colour.g, command.colour.b,
                                           command.colour.a);
                    SDL_RenderFillRect(m_renderer, &rect);
                    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
                    clippedAway = false;
                    continue;
                case Command::kClip: {
                    const SDL_Rect clip = command.hasClip ? command.area : output;
                    SDL_Rect inside;
                    // SDL takes an empty clip for none: draws under one are skipped here.
                    clippedAway = !SDL_IntersectRect(&clip, &rect, &inside);
                    if (!clippedAway) SDL_RenderSetClipRect(m_renderer, &inside);
                    continue;
                }
                case Command::kQuad:
                case Command::kSolid:
                    if (clippedAway || !FrameDamage::intersects(m_damage->boundsOf(i), rect)) continue;
                    execute(command);
                    continue;
            }
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void Renderer::presentKept() {
    const bool screenKnown = !m_mustPresent;  // the window still shows m_shownCommands
    const bool keptIsShown = m_keptValid && !m_painted;
    const bool useDamage = m_damageRepaint && (screenKnown || keptIsShown);
    if (useDamage) m_damage->compute(m_shownCommands, m_commands, m_outputWidth, m_outputHeight);
    const bool partial = useDamage && !m_damage->isFull();
    const bool gathering = debugLinesShown();
    m_lastRepainted = 0;
    if (!m_painted) {
        SDL_SetRenderTarget(m_renderer, m_kept);
        long rects = 1;
        if (partial && keptIsShown) {
            paintDamaged();
            m_lastRepainted = m_damage->pixels();
            rects = static_cast<long>(m_damage->rects().size());
        } else {
            for (const Command& command : m_commands) execute(command);
            SDL_RenderSetClipRect(m_renderer, nullptr);
            m_lastRepainted = static_cast<long>(m_outputWidth) * m_outputHeight;
        }
        SDL_SetRenderTarget(m_renderer, nullptr);
        if (gathering) {
            m_paintTotals.repaintedPixels += static_cast<double>(m_lastRepainted);
            m_paintTotals.repaintedRects += rects;
            countPainted();
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    bool sent = false;
    if (partial && screenKnown && m_partial) {
        for (const SDL_Rect& rect : m_damage->rects()) SDL_RenderCopy(m_renderer, m_kept, &rect, &rect);
        SDL_RenderFlush(m_renderer);
        sent = m_partial->send(m_damage->rects(), m_outputWidth, m_outputHeight);
        if (gathering && sent) ++m_paintTotals.partFrames;
    }
    if (!sent) {
        SDL_RenderCopy(m_renderer, m_kept, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }
    m_keptValid = true;
    m_painted = false;
}

bool Renderer::readKeptPicture(std::vector<std::uint8_t>& rgba) {
    if (!m_kept || !m_keptValid) return false;
    rgba.assign(static_cast<std::size_t>(m_keptWidth) * m_keptHeight * 4, 0);
    SDL_SetRenderTarget(m_renderer, m_kept);
    const bool ok =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), m_keptWidth * 4) == 0;
    SDL_SetRenderTarget(m_renderer, nullptr);
    if (!ok) logError("Renderer: cannot read the kept picture back (%s)", SDL_GetError());
    return ok;
}

}  // namespace platform
