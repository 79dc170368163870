#include "platform/render/DrawingLibraries.h"

#include "platform/sdl/RuntimeLibrary.h"

namespace platform {

#ifdef STARFALL_SDL_LIBRARIES_AT_RUN_TIME

std::optional<ImageLibrary> loadImageLibrary(const std::vector<std::string>& names) {
    return loadFunctionTable<ImageLibrary>(names, "Renderer", "SDL_image", "pictures are not drawn",
                                           [](RuntimeLibrary& library, ImageLibrary& table) {
                                               library.bind("IMG_Load", table.load);
                                               library.bind("IMG_SavePNG", table.savePng);
                                           });
}

std::optional<FontLibrary> loadFontLibrary(const std::vector<std::string>& names) {
    return loadFunctionTable<FontLibrary>(names, "Renderer", "SDL_ttf", "labels are not drawn",
                                          [](RuntimeLibrary& library, FontLibrary& table) {
                                              library.bind("TTF_Init", table.init);
                                              library.bind("TTF_Quit", table.quit);
                                              library.bind("TTF_OpenFont", table.openFont);
                                              library.bind("TTF_CloseFont", table.closeFont);
                                              library.bind("TTF_FontHeight", table.fontHeight);
                                              library.bind("TTF_SizeUTF8", table.sizeUtf8);
                                              library.bind("TTF_RenderUTF8_Blended", table.renderUtf8Blended);
                                          });
}

namespace {

// The runtime packages' names first; the development links where only those are installed.
std::optional<ImageLibrary> openImage() {
    return loadImageLibrary({"libSDL2_image-2.0.so.0", "libSDL2_image.so"});
}
std::optional<FontLibrary> openFont() { return loadFontLibrary({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"}); }

}  // namespace

#else

namespace {

std::optional<ImageLibrary> openImage() { return ImageLibrary{&IMG_Load, &IMG_SavePNG}; }
std::optional<FontLibrary> openFont() {
    return FontLibrary{&TTF_Init,       &TTF_Quit,     &TTF_OpenFont,          &TTF_CloseFont,
                       &TTF_FontHeight, &TTF_SizeUTF8, &TTF_RenderUTF8_Blended};
}

}  // namespace

#endif

const ImageLibrary* imageLibrary() {
    static const std::optional<ImageLibrary> library = openImage();
    return library ? &*library : nullptr;
}

const FontLibrary* fontLibrary() {
    static const std::optional<FontLibrary> library = openFont();
    return library ? &*library : nullptr;
}

std::future<void> openDrawingLibrariesAhead() {
    return std::async(std::launch::async, [] {
        imageLibrary();
        fontLibrary();
    });
}

}  // namespace platform
