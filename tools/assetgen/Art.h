#pragma once
// The shared look of the pack: the palette, the board pieces (reused on buttons, targets
// and tips), buttons, panels, captions and digit families.
#include <functional>
#include <string>

#include "Atlas.h"
#include "Canvas.h"
#include "Text.h"

namespace assetgen {

constexpr int kPieceSize = 66;  // a board cell is 65 points

// Colour k (1–7) of the ordinary pieces; every colour also has its own shape.
Rgba pieceColour(int colour);
// The colour's shape with shading, fitted in a `size` box centred at (cx, cy).
void drawColourPiece(Canvas& canvas, int colour, float cx, float cy, float size);
// The shape alone (for outlines and glows).
Shape colourShape(int colour, float cx, float cy, float size);

// The picture of board kind `kind` (StarType) with group-size mark `mark` (0–4).
Canvas pieceCanvas(int kind, int mark);
// The picture of prop kind 1–9.
Canvas propCanvas(int kind);

// Fills `shape` the casual way: soft shadow, dark outline, vertical gradient, gloss on top.
void glossyFill(Canvas& canvas, const Shape& shape, const Rgba& base, float outline = 2.0f,
                float shadow = 2.0f);
Paint hueWheel(float cx, float cy, float saturation = 0.85f, float value = 1.0f);
Rgba hsv(float hueDegrees, float saturation, float value, float alpha = 1.0f);

void drawCoin(Canvas& canvas, float cx, float cy, float r);
// The rocket of the row and column props and of their flight, `length` nose to flame,
// heading in degrees (0 up, 90 right, clockwise).
void drawRocket(Canvas& canvas, float cx, float cy, float length, float heading);
void drawHeart(Canvas& canvas, float cx, float cy, float size, const Rgba& colour = rgb(0xff3d5a));
void drawSparkle(Canvas& canvas, float cx, float cy, float r, const Rgba& colour = rgb(0xffffff));

enum class ButtonState { Normal, Pressed, Disabled };
// A glossy rounded button face; pressed is darker and sunk, disabled is grey.
Canvas buttonFace(int w, int h, const Rgba& base, ButtonState state, float cornerRadius = -1);
// A round icon button: the face plus an icon drawn by `icon(canvas, cx, cy, r)`.
Canvas roundButton(int size, const Rgba& base, ButtonState state,
                   const std::function<void(Canvas&, float, float, float)>& icon);
// A framed panel: cream inside, a thick coloured border.
Canvas panel(int w, int h, const Rgba& border, const Rgba& inside = rgb(0xfff6e0), float cornerRadius = 28);

// Caption styles.
TextStyle titleStyle(float size);                    // white to gold, brown outline
TextStyle captionStyle(float size);                  // white, dark outline
TextStyle inkStyle(float size, const Rgba& colour);  // plain text for panels
Canvas caption(const std::string& text, int w, int h, const TextStyle& style);

// A small fixed-seed generator: scenery placement and noise are the same on every run.
class Lcg final {
public:
    explicit Lcg(unsigned seed) : m_state(seed * 2654435761u + 12345u) {}
    unsigned next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    float uniform(float low, float high) {
        return low + (high - low) * static_cast<float>(next() % 100000) / 100000.0f;
    }

private:
    unsigned m_state;
};

// Adds frames printf(pattern, d) for d = 0…9, each w × h with the style. The font shrinks
// until every digit, outline and shadow included, keeps a transparent one-pixel border, so
// digits set side by side never lose their outline to a neighbour or the frame's edge.
void addDigitFamily(Atlas& atlas, const std::string& pattern, int w, int h, const TextStyle& style);
// The same for digits too small for the font to stay legible: tall, heavy strokes of
// `fill` inside a dark outline, drawn to fill the frame but its one-pixel border.
// One stroke glyph ('0'–'9', ':' or '/') in that style.
Canvas strokeGlyph(char glyph, int w, int h, const Rgba& top, const Rgba& bottom, const Rgba& outline);
void addStrokeDigitFamily(Atlas& atlas, const std::string& pattern, int w, int h, const Rgba& top,
                          const Rgba& bottom, const Rgba& outline);
std::string format(const std::string& pattern, int value);
std::string format(const std::string& pattern, int a, int b);

}  // namespace assetgen
