#pragma once
// Textures of one SDL renderer, loaded once per full path and kept until the renderer
// goes. A file that cannot be loaded is remembered as missing, so it is logged only once
// however many frames draw it.
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

struct LoadedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class TextureCache final {
public:
    explicit TextureCache(SDL_Renderer* renderer) : m_renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null when the file cannot be loaded (logged the first time).
    const LoadedTexture* get(const std::string& fullPath);
    std::size_t loadedCount() const;
    // The loaded pictures' size as 32-bit pixels: what they take in memory, once each.
    std::size_t loadedBytes() const;

private:
    SDL_Renderer* m_renderer;
    std::unordered_map<std::string, LoadedTexture> m_textures;  // texture null: failed
};

}  // namespace platform
