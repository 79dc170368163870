#pragma once
// Where a window's recorded frame differs from the frame on the screen, as a few pixel
// rectangles: what must be painted again (and sent to the display) to turn one into the other.
//
// Each drawing command covers a box of the output: its corners' bounding box, widened by a
// pixel against rounding and cut to the clip it was drawn in (a clear covers everything).
// The two frames' draws are paired in order where they are equal, byte for byte and in the
// same clip; the boxes of every draw left unpaired, in either frame, are the damage. Outside
// them both frames draw the very same commands in the same order, so their pixels are equal
// there whatever the commands are: a node that moved, faded, changed picture, appeared or
// left damages its old and its new box and nothing else.
//
// The storage is kept between frames: computing the damage of a frame allocates nothing once
// the frames stop growing.
#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/render/RenderCommand.h"

namespace platform {

class FrameDamage final {
public:
    // At most this many rectangles: more would cost more draws over the command list than
    // the pixels they save.
    static constexpr int kMaxRects = 4;
    // Damage covering more than this share of the output is painted whole (painting the parts
    // is never more pixels, but each part walks the frame again).
    static constexpr double kFullShare = 0.85;

    // `shown` is the frame on the screen, `next` the one to show, both of an output of
    // `width` x `height` pixels.
    void compute(const std::vector<Renderer::Command>& shown, const std::vector<Renderer::Command>& next,
                 int width, int height);

    // Nothing differs.
    bool isEmpty() const { return !m_full && m_rects.empty(); }
    // Too much differs (or cannot be told apart): paint everything.
    bool isFull() const { return m_full; }
    // Disjoint rectangles, in output pixels (y down); empty when full.
    const std::vector<SDL_Rect>& rects() const { return m_rects; }
    long pixels() const;
    // The box of `next`'s command `index` (empty for clips).
    const SDL_Rect& boundsOf(std::size_t index) const { return m_nextBounds[index]; }
    static bool intersects(const SDL_Rect& a, const SDL_Rect& b);

private:
    struct Draw {
        const Renderer::Command* command;
        SDL_Rect clip;
        SDL_Rect bounds;
    };
    void collect(const std::vector<Renderer::Command>& commands, std::vector<Draw>& draws,
                 std::vector<SDL_Rect>* boundsByCommand) const;
    void add(const SDL_Rect& box);
    void mergeOverlapping();
    void pair(std::size_t shownBegin, std::size_t shownEnd, std::size_t nextBegin, std::size_t nextEnd);

    int m_width = 0;
    int m_height = 0;
    bool m_full = false;
    std::vector<Draw> m_shownDraws;
    std::vector<Draw> m_nextDraws;
    std::vector<SDL_Rect> m_nextBounds;
    std::vector<SDL_Rect> m_rects;
};

}  // namespace platform
