#pragma once
// One recorded drawing command of a window's frame (the renderer's own files use it).
#include <SDL.h>

#include "platform/render/Renderer.h"

namespace platform {

// Plain data, zeroed before it is filled, so two frames compare byte for byte.
struct Renderer::Command {
    enum Kind : int { kClear, kQuad, kSolid, kClip };
    Kind kind;
    int hasClip;  // kClip: 0 for none
    SDL_Texture* texture;
    unsigned long textKey;
    SDL_Vertex vertices[4];
    SDL_Rect area;  // kQuad: what the software split keeps; kClip: the clip
    SDL_Color colour;
    int spare;  // fills the tail: no padding, so memcmp compares only the fields
};
// The fields' sizes add up to the whole (floats compared bit by bit: at worst a repaint).
static_assert(sizeof(Renderer::Command) == 2 * sizeof(int) + sizeof(SDL_Texture*) + sizeof(unsigned long) +
                                               4 * sizeof(SDL_Vertex) + sizeof(SDL_Rect) + sizeof(SDL_Color) +
                                               sizeof(int),
              "frames are compared with memcmp: the command must have no padding");

}  // namespace platform
