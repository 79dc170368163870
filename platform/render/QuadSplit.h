#pragma once
// Textured quads cut into pieces small enough for SDL's software triangle filler.
//
// SDL 2.26's software renderer multiplies a triangle's texel coordinate by eight times its
// area in pixels in a 32-bit int: a large picture from far down a tall atlas (a 1024 x 3200
// atlas drawn at 5.5 pixels per point) wraps around and reads outside the texture. Cutting
// the quad into a grid keeps every product in range. Our quads are parallelograms with
// affine texture coordinates, so the pieces show exactly the same picture; only the part
// that can reach the output is cut, so a huge quad costs no more than the screen it covers.
#include <SDL.h>

#include <vector>

namespace platform {

struct QuadPieces {
    // Each piece is four corners in the quad's own order (bl, br, tr, tl).
    std::vector<SDL_Vertex> corners;
    int count() const { return static_cast<int>(corners.size() / 4); }
};

// The largest texel coordinate times eight times a triangle's area that stays safe
// (half the int range, for rounding inside SDL).
constexpr double kSoftwareTriangleBudget = 1073741824.0;

// `quad` in output pixels, texture coordinates 0..1 of a texture of `textureWidth` x
// `textureHeight` pixels; `clip` is the output area that can be drawn (x, y, w, h).
// Returns no pieces when nothing of the quad can reach `clip`, the quad itself when it
// needs no cutting.
QuadPieces splitForSoftwareRenderer(const SDL_Vertex (&quad)[4], int textureWidth, int textureHeight,
                                    const SDL_Rect& clip);
// The same into `pieces` (emptied first), whose storage a caller keeps from frame to frame.
void splitForSoftwareRenderer(const SDL_Vertex (&quad)[4], int textureWidth, int textureHeight,
                              const SDL_Rect& clip, QuadPieces& pieces);

}  // namespace platform
