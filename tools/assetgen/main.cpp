// Draws and synthesises the whole data pack: assetgen OUTPUT_DIR FONT_DIR. The pictures are
// drawn twice: at scale 1, and at scale 2 into OUTPUT_DIR/2x for high-density screens.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "Pack.h"
#include "Text.h"

namespace assetgen {

void addPictures(Pack& pack) {
    addBoardPieces(pack);
    addLevelScreen(pack);
    addMenus(pack);
    addDialogs(pack);
    addGuide(pack);
    addImages(pack);
    addEffects(pack);
}

}  // namespace assetgen

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR FONT_DIR\n");
        return 2;
    }
    if (!assetgen::initFonts(argv[2])) {
        std::fprintf(stderr, "assetgen: cannot open DejaVu Sans in %s\n", argv[2]);
        return 1;
    }
    const std::string output = argv[1];
    bool ok = false;
    {
        assetgen::Pack pack;
        assetgen::addPictures(pack);
        assetgen::addSounds(pack);
        assetgen::addIcons(pack);
        ok = pack.write(output);
    }
    {
        // Icons have their own pixel sizes and the sounds no scale: pictures only.
        assetgen::setDrawingScale(2);
        assetgen::Pack sharp;
        assetgen::addPictures(sharp);
        ok = sharp.writePictures(output + "/" + assetgen::kSharpFolder) && ok;
        assetgen::setDrawingScale(1);
    }
    assetgen::closeFonts();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
