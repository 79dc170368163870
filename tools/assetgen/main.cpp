// Draws and synthesises the whole data pack: assetgen OUTPUT_DIR FONT_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "Pack.h"
#include "Text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR FONT_DIR\n");
        return 2;
    }
    if (!assetgen::initFonts(argv[2])) {
        std::fprintf(stderr, "assetgen: cannot open DejaVu Sans in %s\n", argv[2]);
        return 1;
    }
    assetgen::Pack pack;
    assetgen::addBoardPieces(pack);
    assetgen::addLevelScreen(pack);
    assetgen::addMenus(pack);
    assetgen::addDialogs(pack);
    assetgen::addGuide(pack);
    assetgen::addImages(pack);
    assetgen::addEffects(pack);
    assetgen::addSounds(pack);
    assetgen::addIcons(pack);
    bool ok = pack.write(argv[1]);
    assetgen::closeFonts();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
