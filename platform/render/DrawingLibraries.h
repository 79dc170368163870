#pragma once
// SDL_image's and SDL_ttf's functions as the renderer calls them, opened at run time
// (platform/sdl/RuntimeLibrary.h). A host starts opening them first thing, beside its display's
// start; the first picture or label waits for them if they are not ready yet.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ImageLibrary {
    decltype(&IMG_Load) load;
    decltype(&IMG_SavePNG) savePng;
};

struct FontLibrary {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFont) openFont;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_FontHeight) fontHeight;
    decltype(&TTF_SizeUTF8) sizeUtf8;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended;
};

// Each library, opened on the first call (thread-safe); nullptr, after one warning, when it is
// not installed or lacks a function: pictures (or labels) are not drawn.
const ImageLibrary* imageLibrary();
const FontLibrary* fontLibrary();

// Opens both on a helper thread; the future is ready when they are (its end waits for it).
std::future<void> openDrawingLibrariesAhead();

#ifdef STARFALL_SDL_LIBRARIES_AT_RUN_TIME
// The first of `names` that loads with every function: what the calls above do once.
std::optional<ImageLibrary> loadImageLibrary(const std::vector<std::string>& names);
std::optional<FontLibrary> loadFontLibrary(const std::vector<std::string>& names);
#endif

}  // namespace platform
