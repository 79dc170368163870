#include "platform/render/QuadSplit.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Per side, so at most 512 * 512 = 262144 pieces.
constexpr int kMaxCuts = 512;

double triangleArea(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c) {
    return std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) /
           2;
}

// The corner at (s, t) of the quad's parameter square, s along bl->br, t along bl->tl.
SDL_Vertex at(const SDL_Vertex (&q)[4], double s, double t) {
    // The weights sum to 1; at s = 1, t = 0 only w[1] remains, which gives br exactly.
    const double w[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
    // The colour comes from corner 0 and is not interpolated.
    SDL_Vertex v = q[0];
    double px = 0, py = 0, u = 0, vv = 0;
    for (int i = 0; i < 4; ++i) {
        px += w[i] * q[i].position.x;
        py += w[i] * q[i].position.y;
        u += w[i] * q[i].tex_coord.x;
        vv += w[i] * q[i].tex_coord.y;
    }
    v.position = SDL_FPoint{static_cast<float>(px), static_cast<float>(py)};
    v.tex_coord = SDL_FPoint{static_cast<float>(u), static_cast<float>(vv)};
    return v;
}

}  // namespace

QuadPieces splitForSoftwareRenderer(const SDL_Vertex (&quad)[4], int textureWidth, int textureHeight,
                                    const SDL_Rect& clip) {
    QuadPieces pieces;
    splitForSoftwareRenderer(quad, textureWidth, textureHeight, clip, pieces);
    return pieces;
}

void splitForSoftwareRenderer(const SDL_Vertex (&quad)[4], int textureWidth, int textureHeight,
                              const SDL_Rect& clip, QuadPieces& pieces) {
    pieces.corners.clear();
    const SDL_FPoint& p0 = quad[0].position;
    const double ex = double(quad[1].position.x) - p0.x, ey = double(quad[1].position.y) - p0.y;
    const double fx = double(quad[3].position.x) - p0.x, fy = double(quad[3].position.y) - p0.y;
    const double det = ex * fy - ey * fx;

    // The part of the parameter square whose image can touch the clip: the corners of the
    // clip taken back through the quad's affine map bound it.
    double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (std::fabs(det) > 1e-9 && clip.w > 0 && clip.h > 0) {
        double sMin = 1e300, sMax = -1e300, tMin = 1e300, tMax = -1e300;
        const double xs[2] = {double(clip.x), double(clip.x) + clip.w};
        const double ys[2] = {double(clip.y), double(clip.y) + clip.h};
        for (double x : xs) {
            for (double y : ys) {
                const double dx = x - p0.x, dy = y - p0.y;
                const double s = (dx * fy - dy * fx) / det, t = (ex * dy - ey * dx) / det;
                sMin = std::min(sMin, s), sMax = std::max(sMax, s);
                tMin = std::min(tMin, t), tMax = std::max(tMax, t);
            }
        }
        s0 = std::max(0.0, sMin), s1 = std::min(1.0, sMax);
        t0 = std::max(0.0, tMin), t1 = std::min(1.0, tMax);
        if (s0 >= s1 || t0 >= t1) return;
    }

    double texel = 1;
    for (const SDL_Vertex& v : quad) {
        texel = std::max({texel, std::fabs(double(v.tex_coord.x)) * textureWidth,
                          std::fabs(double(v.tex_coord.y)) * textureHeight});
    }
    const double area = std::max(triangleArea(quad[0].position, quad[1].position, quad[2].position),
                                 triangleArea(quad[0].position, quad[2].position, quad[3].position)) *
                        (s1 - s0) * (t1 - t0);
    const double needed = 8 * area * (texel + 1) / kSoftwareTriangleBudget;
    const int cuts = needed > 1 ? std::min(kMaxCuts, static_cast<int>(std::ceil(std::sqrt(needed)))) : 1;
    if (cuts == 1 && s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) {
        pieces.corners.assign(quad, quad + 4);
        return;
    }
    pieces.corners.reserve(static_cast<std::size_t>(cuts) * cuts * 4);
    for (int j = 0; j < cuts; ++j) {
        const double ta = t0 + (t1 - t0) * j / cuts, tb = t0 + (t1 - t0) * (j + 1) / cuts;
        for (int i = 0; i < cuts; ++i) {
            const double sa = s0 + (s1 - s0) * i / cuts, sb = s0 + (s1 - s0) * (i + 1) / cuts;
            pieces.corners.push_back(at(quad, sa, ta));
            pieces.corners.push_back(at(quad, sb, ta));
            pieces.corners.push_back(at(quad, sb, tb));
            pieces.corners.push_back(at(quad, sa, tb));
        }
    }
}

}  // namespace platform
