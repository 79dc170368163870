#pragma once
// Textures of one SDL renderer, loaded once per full path when a frame first draws them. A
// plain picture no drawn frame has used for a while (the background of a screen left behind)
// is let go, and loaded again if a frame wants it later; atlases, which the game loads up
// front so that no screen waits for them, stay. A file that cannot be loaded is remembered
// as missing, so it is logged only once however many frames draw it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct LoadedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;  // the drawn frame that last used it
    bool missing = false;         // the file cannot be loaded: never tried again
};

class TextureCache final {
public:
    // `keep` names the textures never let go (by full path).
    using KeepTexture = std::function<bool(const std::string& fullPath)>;
    TextureCache(SDL_Renderer* renderer, KeepTexture keep) : m_renderer(renderer), m_keep(std::move(keep)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the file cannot be loaded (logged the first time).
    const LoadedTexture* get(const std::string& fullPath);
    // A frame is about to be drawn: textures unused for `idleFrames` drawn frames are let go.
    // Only frames drawn count (headless steps with drawing off do not); a still screen draws
    // its pictures every frame, recorded though not painted, so it keeps them.
    void beginFrame();
    void setIdleFrames(std::uint64_t frames) { m_idleFrames = frames; }
    std::size_t loadedCount() const;
    // The loaded pictures' size as 32-bit pixels: what they take in memory, once each.
    std::size_t loadedBytes() const;

private:
    void releaseIdle();

    SDL_Renderer* m_renderer;
    KeepTexture m_keep;
    std::unordered_map<std::string, LoadedTexture> m_textures;
    std::uint64_t m_frame = 0;
    // Half a minute at 60 frames a second: longer than any screen goes without drawing a
    // picture it shows, short enough that a level's play lets the map's pictures go.
    std::uint64_t m_idleFrames = 1800;
};

}  // namespace platform
