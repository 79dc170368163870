#pragma once
// Words on pictures, drawn with DejaVu Sans through SDL_ttf: a gradient fill, an outline
// and a soft drop shadow, the look of casual-game captions.
#include <string>

#include "Canvas.h"

namespace assetgen {

struct TextStyle {
    float size = 32;  // pixel height of the font
    bool bold = true;
    Rgba top = rgb(0xffffff);  // fill gradient, top to bottom of the line
    Rgba bottom = rgb(0xffffff);
    Rgba outline = rgb(0x000000, 0);  // alpha 0: none
    int outlineWidth = 0;
    float shadow = 0;  // drop shadow offset in pixels (0: none)
};

// Opens the fonts (regular and bold) from the directory holding DejaVuSans.ttf.
bool initFonts(const std::string& fontDirectory);
void closeFonts();

// Draws text centred at (cx, cy); lines split at '\n'. When `maxWidth` > 0 the font
// shrinks until the widest line fits.
void drawText(Canvas& canvas, const std::string& text, float cx, float cy, TextStyle style,
              float maxWidth = 0);

}  // namespace assetgen
