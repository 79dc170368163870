#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// How far ahead the pairing looks for a draw that reappears after some that came or went.
constexpr std::size_t kLookAhead = 32;

bool isEmptyRect(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

long area(const SDL_Rect& r) { return isEmptyRect(r) ? 0 : static_cast<long>(r.w) * r.h; }

// The pixels a quad can touch: its corners' box, a pixel wider on each side (rounding, and
// the edge pixels a rasteriser may count in), within `clip`. A corner that is not a number
// could be anywhere: the whole clip.
SDL_Rect quadBounds(const SDL_Vertex (&v)[4], const SDL_Rect& clip) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const SDL_Vertex& corner : v) {
        if (!std::isfinite(corner.position.x) || !std::isfinite(corner.position.y)) return clip;
        x0 = std::min(x0, corner.position.x), x1 = std::max(x1, corner.position.x);
        y0 = std::min(y0, corner.position.y), y1 = std::max(y1, corner.position.y);
    }
    // Cut to the clip in floats first: a corner far off the output must not overflow an int.
    const auto lo = [](float value, int from, int to) {
        return static_cast<int>(
            std::floor(std::clamp(value, static_cast<float>(from), static_cast<float>(to))));
    };
    const auto hi = [](float value, int from, int to) {
        return static_cast<int>(
            std::ceil(std::clamp(value, static_cast<float>(from), static_cast<float>(to))));
    };
    const int left = lo(x0 - 1, clip.x, clip.x + clip.w), right = hi(x1 + 1, clip.x, clip.x + clip.w);
    const int top = lo(y0 - 1, clip.y, clip.y + clip.h), bottom = hi(y1 + 1, clip.y, clip.y + clip.h);
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left, bottom - top};
}

}  // namespace

bool FrameDamage::intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return !isEmptyRect(a) && !isEmptyRect(b) && !isEmptyRect(intersection(a, b));
}

long FrameDamage::pixels() const {
    if (m_full) return static_cast<long>(m_width) * m_height;
    long total = 0;
    for (const SDL_Rect& r : m_rects) total += area(r);
    return total;
}

void FrameDamage::collect(const std::vector<Renderer::Command>& commands, std::vector<Draw>& draws,
                          std::vector<SDL_Rect>* boundsByCommand) const {
    const SDL_Rect output{0, 0, m_width, m_height};
    SDL_Rect clip = output;
    draws.clear();
    if (boundsByCommand) boundsByCommand->assign(commands.size(), SDL_Rect{0, 0, 0, 0});
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Renderer::Command& command = commands[i];
        SDL_Rect bounds{0, 0, 0, 0};
        switch (command.kind) {
            case Renderer::Command::kClip:
                // An empty clip is recorded as none, and nothing is drawn under it.
                clip = command.hasClip ? intersection(command.area, output) : output;
                continue;
            case Renderer::Command::kClear:
                bounds = output;  // a clear ignores the clip
                break;
            case Renderer::Command::kQuad:
            case Renderer::Command::kSolid:
                bounds = isEmptyRect(clip) ? clip : quadBounds(command.vertices, clip);
                break;
        }
        if (boundsByCommand) (*boundsByCommand)[i] = bounds;
        draws.push_back(Draw{&command, clip, bounds});
    }
}

void FrameDamage::compute(const std::vector<Renderer::Command>& shown,
                          const std::vector<Renderer::Command>& next, int width, int height) {
    m_width = width;
    m_height = height;
    m_full = false;
    m_rects.clear();
    collect(next, m_nextDraws, &m_nextBounds);
    // A frame that does not begin with a clear paints over whatever was there: only a whole
    // repaint makes it right.
    const auto beginsWithClear = [](const std::vector<Renderer::Command>& commands) {
        return !commands.empty() && commands.front().kind == Renderer::Command::kClear;
    };
    if (width <= 0 || height <= 0 || !beginsWithClear(shown) || !beginsWithClear(next)) {
        m_full = true;
        return;
    }
    collect(shown, m_shownDraws, nullptr);
    pair(0, m_shownDraws.size(), 0, m_nextDraws.size());
    if (pixels() > kFullShare * width * height) {
        m_full = true;
        m_rects.clear();
    }
}

void FrameDamage::pair(std::size_t a, std::size_t aEnd, std::size_t b, std::size_t bEnd) {
    const auto same = [this](std::size_t i, std::size_t j) {
        const Draw& x = m_shownDraws[i];
        const Draw& y = m_nextDraws[j];
        return std::memcmp(&x.clip, &y.clip, sizeof x.clip) == 0 &&
               std::memcmp(x.command, y.command, sizeof(Renderer::Command)) == 0;
    };
    // The common ends first (most frames differ in a few draws in the middle).
    while (a < aEnd && b < bEnd && same(a, b)) ++a, ++b;
    while (aEnd > a && bEnd > b && same(aEnd - 1, bEnd - 1)) --aEnd, --bEnd;
    // Then in order: a draw that does not pair with its counterpart is looked for a little
    // further on either side (draws came or went in between); failing that, both changed.
    // Any pairing in order is correct; a better one only makes the damage smaller.
    while (a < aEnd && b < bEnd) {
        if (same(a, b)) {
            ++a, ++b;
            continue;
        }
        std::size_t skipShown = 0, skipNext = 0;
        for (std::size_t k = 1; k <= kLookAhead && a + k < aEnd; ++k) {
            if (same(a + k, b)) {
                skipShown = k;
                break;
            }
        }
        for (std::size_t k = 1; k <= kLookAhead && b + k < bEnd; ++k) {
            if (same(a, b + k)) {
                skipNext = k;
                break;
            }
        }
        if (skipShown && (!skipNext || skipShown <= skipNext)) {
            for (; skipShown > 0; --skipShown) add(m_shownDraws[a++].bounds);
        } else if (skipNext) {
            for (; skipNext > 0; --skipNext) add(m_nextDraws[b++].bounds);
        } else {
            add(m_shownDraws[a++].bounds);
            add(m_nextDraws[b++].bounds);
        }
    }
    while (a < aEnd) add(m_shownDraws[a++].bounds);
    while (b < bEnd) add(m_nextDraws[b++].bounds);
}

void FrameDamage::add(const SDL_Rect& box) {
    if (m_full || isEmptyRect(box)) return;
    m_rects.push_back(box);
    mergeOverlapping();
    while (static_cast<int>(m_rects.size()) > kMaxRects) {
        // The two whose union adds the fewest pixels become one.
        std::size_t bestI = 0, bestJ = 1;
        long bestCost = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < m_rects.size(); ++i) {
            for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
                const long cost = area(unionOf(m_rects[i], m_rects[j])) - area(m_rects[i]) - area(m_rects[j]);
                if (cost < bestCost) bestCost = cost, bestI = i, bestJ = j;
            }
        }
        m_rects[bestI] = unionOf(m_rects[bestI], m_rects[bestJ]);
        m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
        mergeOverlapping();
    }
}

void FrameDamage::mergeOverlapping() {
    // Overlapping rectangles become their union until none overlap (a union may reach others).
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < m_rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < m_rects.size(); ++j) {
                if (!intersects(m_rects[i], m_rects[j])) continue;
                m_rects[i] = unionOf(m_rects[i], m_rects[j]);
                m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

}  // namespace platform
