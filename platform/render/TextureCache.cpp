#include "platform/render/TextureCache.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/base/Log.h"
#include "platform/data/ImageInfo.h"
#include "platform/render/DrawingLibraries.h"

namespace platform {

namespace {
// The decoded picture now lives in the texture alone. glibc keeps a freed block of a few
// megabytes in its heap (its mmap threshold grows with the blocks freed), so without this each
// picture stayed resident twice: once uploaded, once as the freed decode.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// How often, in drawn frames, unused textures are looked for.
constexpr std::uint64_t kSweepEvery = 60;
}  // namespace

TextureCache::~TextureCache() {
    for (auto& entry : m_textures) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
    }
}

const LoadedTexture* TextureCache::get(const std::string& fullPath) {
    auto found = m_textures.find(fullPath);
    if (found != m_textures.end()) {
        if (found->second.missing) return nullptr;
        if (found->second.texture) {
            found->second.lastFrame = m_frame;
            return &found->second;
        }
    }  // else new, or let go while unused: loaded (again)

    LoadedTexture& entry = m_textures[fullPath];
    entry.missing = true;  // until the upload succeeds
    if (fullPath.empty()) {
        logError("Renderer: a picture names no texture file; it is not drawn");
        return nullptr;
    }
    std::string why;
    if (!checkImageBeforeDecoding(fullPath, why)) {
        logError("Renderer: texture '%s' is not decoded (%s); its pictures are not drawn", fullPath.c_str(),
                 why.c_str());
        return nullptr;
    }
    const ImageLibrary* images = imageLibrary();
    if (!images) return nullptr;  // reported once, when it was looked for
    SDL_Surface* surface = images->load(fullPath.c_str());
    if (!surface) {
        logError("Renderer: cannot load texture '%s' (%s); its pictures are not drawn", fullPath.c_str(),
                 SDL_GetError());
        return nullptr;
    }
    // A picture without alpha (a JPEG decodes to 24-bit RGB) is widened to 32-bit RGB first:
    // SDL's own conversion on the way to a texture takes 20-35 ms for a window-sized picture,
    // this one under a millisecond, and the pixels are the same.
    if (surface->format->BytesPerPixel == 3 && surface->format->Amask == 0) {
        if (SDL_Surface* wide = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(surface);
            surface = wide;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (!texture) {
        logError("Renderer: cannot make a texture of '%s' (%s); its pictures are not drawn", fullPath.c_str(),
                 SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entry.texture = texture;
    entry.missing = false;
    entry.lastFrame = m_frame;
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    releaseFreedMemory();
    return &entry;
}

void TextureCache::beginFrame() {
    ++m_frame;
    if (m_frame % kSweepEvery == 0) releaseIdle();
}

void TextureCache::releaseIdle() {
    bool released = false;
    for (auto& entry : m_textures) {
        LoadedTexture& loaded = entry.second;
        if (!loaded.texture || m_frame - loaded.lastFrame <= m_idleFrames) continue;
        if (m_keep && m_keep(entry.first)) continue;
        SDL_DestroyTexture(loaded.texture);
        loaded = LoadedTexture{};  // loaded again when a frame draws it
        released = true;
    }
    if (released) releaseFreedMemory();
}

std::size_t TextureCache::loadedCount() const {
    std::size_t count = 0;
    for (const auto& entry : m_textures) count += entry.second.texture ? 1 : 0;
    return count;
}

std::size_t TextureCache::loadedBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : m_textures) {
        if (entry.second.texture)
            bytes += static_cast<std::size_t>(entry.second.width) *
                     static_cast<std::size_t>(entry.second.height) * 4;
    }
    return bytes;
}

}  // namespace platform
