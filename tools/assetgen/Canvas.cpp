#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Clamping first keeps the cast within 0 to 255. Rounds to nearest, so 0.5 gives 128.
unsigned char toByte(float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); }

// The surface borrows the bytes; the caller keeps them alive while it exists.
SDL_Surface* surfaceFor(std::vector<unsigned char>& bytes, int width, int height) {
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, matching toBytes. A row
    // is width * 4 bytes with no padding.
    return SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width, height, 32, width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

int g_drawingScale = 1;

Rgba straight(float r, float g, float b, float a) {
    if (a <= 1e-6f) return Rgba{0, 0, 0, 0};
    return Rgba{r / a, g / a, b / a, a};
}

}  // namespace

void setDrawingScale(int scale) { g_drawingScale = scale < 1 ? 1 : scale; }
int drawingScale() { return g_drawingScale; }

// Takes 0xRRGGBB: 0xffb020 gives red 1, green 176/255 and blue 32/255. Alpha is separate.
Rgba rgb(int hex, float alpha) {
    return Rgba{((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}

// Interpolates straight colours and does not clamp t; the gradients below clamp it themselves.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba lighter(const Rgba& c, float amount) { return mix(c, Rgba{1, 1, 1, c.a}, amount); }
Rgba darker(const Rgba& c, float amount) { return mix(c, Rgba{0, 0, 0, c.a}, amount); }
Rgba withAlpha(const Rgba& c, float alpha) { return Rgba{c.r, c.g, c.b, alpha}; }

Paint solid(const Rgba& colour) {
    return [colour](float, float) { return colour; };
}

// Projects the point onto the line between the two ends: from (0,0) to (0,1136), a point at y 284
// gets t 0.25. Beyond the ends the end colours continue. If both ends coincide, the minimum length
// avoids a division by zero and c0 fills everything.
Paint linear(Vec2 from, const Rgba& c0, Vec2 to, const Rgba& c1) {
    float dx = to.x - from.x, dy = to.y - from.y;
    float lengthSquared = std::max(1e-6f, dx * dx + dy * dy);
    return [=](float x, float y) {
        float t = ((x - from.x) * dx + (y - from.y) * dy) / lengthSquared;
        return mix(c0, c1, clamp01(t));
    };
}

Paint radial(Vec2 centre, float radius, const Rgba& inner, const Rgba& outer) {
    return [=](float x, float y) {
        // Reaches the outer colour at the radius and keeps it beyond; the minimum guards against a
        // zero radius.
        float t = std::hypot(x - centre.x, y - centre.y) / std::max(1e-6f, radius);
        return mix(inner, outer, clamp01(t));
    };
}

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_scale(g_drawingScale),
      m_pixels(static_cast<size_t>(width) * height * g_drawingScale * g_drawingScale) {}

void Canvas::blend(int x, int y, const Rgba& colour, float coverage) {
    float alpha = clamp01(colour.a * coverage);
    if (alpha <= 0) return;
    Premul& p = m_pixels[static_cast<size_t>(y) * pixelWidth() + x];
    float keep = 1 - alpha;
    p.r = colour.r * alpha + p.r * keep;
    p.g = colour.g * alpha + p.g * keep;
    p.b = colour.b * alpha + p.b * keep;
    p.a = alpha + p.a * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity, float softness) {
    // Bounds, distances and softness are in drawing coordinates; the edge stays one stored
    // pixel wide at every scale, so a larger scale gives a crisper picture, not a blurred one.
    const float s = static_cast<float>(m_scale);
    float margin = softness + 1;
    int x0 = std::max(0, static_cast<int>(std::floor((shape.bounds.x0 - margin) * s)));
    int y0 = std::max(0, static_cast<int>(std::floor((shape.bounds.y0 - margin) * s)));
    int x1 = std::min(pixelWidth(), static_cast<int>(std::ceil((shape.bounds.x1 + margin) * s)));
    int y1 = std::min(pixelHeight(), static_cast<int>(std::ceil((shape.bounds.y1 + margin) * s)));
    float soft = std::max(1.0f, softness);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = (x + 0.5f) / s, py = (y + 0.5f) / s;
            float coverage = clamp01(0.5f - shape.distance(px, py) * s / soft);
            if (coverage <= 0) continue;
            blend(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::fillMask(const std::vector<float>& mask, int maskWidth, int maskHeight, int x, int y,
                      const Paint& paint, float opacity) {
    for (int my = 0; my < maskHeight; ++my) {
        int ty = y + my;
        if (ty < 0 || ty >= pixelHeight()) continue;
        for (int mx = 0; mx < maskWidth; ++mx) {
            int tx = x + mx;
            if (tx < 0 || tx >= pixelWidth()) continue;
            float coverage = mask[static_cast<size_t>(my) * maskWidth + mx];
            if (coverage <= 0) continue;
            blend(tx, ty, paint(tx + 0.5f, ty + 0.5f), coverage * opacity);
        }
    }
}

Canvas::Premul Canvas::sample(float x, float y) const {
    // Bilinear on premultiplied values; outside the picture is transparent.
    float fx = x - 0.5f, fy = y - 0.5f;
    int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    Premul out;
    for (int k = 0; k < 4; ++k) {
        int sx = ix + (k & 1), sy = iy + (k >> 1);
        if (sx < 0 || sy < 0 || sx >= pixelWidth() || sy >= pixelHeight()) continue;
        float w = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
        const Premul& p = m_pixels[static_cast<size_t>(sy) * pixelWidth() + sx];
        out.r += p.r * w;
        out.g += p.g * w;
        out.b += p.b * w;
        out.a += p.a * w;
    }
    return out;
}

void Canvas::draw(const Canvas& source, float cx, float cy, float drawScale, float opacity) {
    // Work in stored pixels: the source's pixels per stored pixel of this canvas.
    const float s = static_cast<float>(m_scale);
    const float scale = drawScale * s / static_cast<float>(source.m_scale);
    cx *= s;
    cy *= s;
    float halfW = source.pixelWidth() * scale / 2, halfH = source.pixelHeight() * scale / 2;
    int x0 = std::max(0, static_cast<int>(std::floor(cx - halfW)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - halfH)));
    int x1 = std::min(pixelWidth(), static_cast<int>(std::ceil(cx + halfW)));
    int y1 = std::min(pixelHeight(), static_cast<int>(std::ceil(cy + halfH)));
    // Shrinking by more than half averages several source samples per pixel.
    int taps = scale < 0.5f ? 3 : 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Premul sum;
            for (int j = 0; j < taps; ++j) {
                for (int i = 0; i < taps; ++i) {
                    float px = x + (i + 0.5f) / taps, py = y + (j + 0.5f) / taps;
                    Premul s = source.sample((px - (cx - halfW)) / scale, (py - (cy - halfH)) / scale);
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            }
            float n = static_cast<float>(taps * taps);
            float a = clamp01(sum.a / n * opacity);
            if (a <= 0) continue;
            Premul& p = m_pixels[static_cast<size_t>(y) * pixelWidth() + x];
            float keep = 1 - a;
            float k = opacity / n;
            p.r = sum.r * k + p.r * keep;
            p.g = sum.g * k + p.g * keep;
            p.b = sum.b * k + p.b * keep;
            p.a = a + p.a * keep;
        }
    }
}

void Canvas::shade(const std::function<Rgba(float, float, const Rgba&)>& shader) {
    const float s = static_cast<float>(m_scale);
    for (int y = 0; y < pixelHeight(); ++y) {
        for (int x = 0; x < pixelWidth(); ++x) {
            Rgba out = shader((x + 0.5f) / s, (y + 0.5f) / s, storedPixel(x, y));
            float a = clamp01(out.a);
            m_pixels[static_cast<size_t>(y) * pixelWidth() + x] = Premul{out.r * a, out.g * a, out.b * a, a};
        }
    }
}

void Canvas::clear(const Rgba& colour) {
    float a = clamp01(colour.a);
    std::fill(m_pixels.begin(), m_pixels.end(), Premul{colour.r * a, colour.g * a, colour.b * a, a});
}

Rgba Canvas::storedPixel(int x, int y) const {
    const Premul& p = m_pixels[static_cast<size_t>(y) * pixelWidth() + x];
    return straight(p.r, p.g, p.b, p.a);
}

Rgba Canvas::pixel(int x, int y) const {
    if (m_scale == 1) return storedPixel(x, y);
    Premul sum;
    for (int j = 0; j < m_scale; ++j) {
        for (int i = 0; i < m_scale; ++i) {
            const Premul& p = m_pixels[static_cast<size_t>(y * m_scale + j) * pixelWidth() + x * m_scale + i];
            sum.r += p.r;
            sum.g += p.g;
            sum.b += p.b;
            sum.a += p.a;
        }
    }
    const float n = static_cast<float>(m_scale * m_scale);
    return straight(sum.r / n, sum.g / n, sum.b / n, sum.a / n);
}

std::vector<unsigned char> Canvas::toBytes() const {
    std::vector<unsigned char> bytes(static_cast<size_t>(pixelWidth()) * pixelHeight() * 4);
    for (int y = 0; y < pixelHeight(); ++y) {
        for (int x = 0; x < pixelWidth(); ++x) {
            Rgba c = storedPixel(x, y);
            unsigned char alpha = toByte(c.a);
            size_t i = (static_cast<size_t>(y) * pixelWidth() + x) * 4;
            // Fully transparent pixels carry no colour, so the files do not depend on
            // rounding noise under them.
            bytes[i + 0] = alpha ? toByte(c.r) : 0;
            bytes[i + 1] = alpha ? toByte(c.g) : 0;
            bytes[i + 2] = alpha ? toByte(c.b) : 0;
            bytes[i + 3] = alpha;
        }
    }
    return bytes;
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<unsigned char> bytes = toBytes();
    SDL_Surface* surface = surfaceFor(bytes, pixelWidth(), pixelHeight());
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

bool Canvas::saveJpg(const std::string& path, int quality) const {
    // JPEG has no alpha: composite over black first (the backgrounds are opaque anyway).
    std::vector<unsigned char> bytes(static_cast<size_t>(pixelWidth()) * pixelHeight() * 3);
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        bytes[i * 3 + 0] = toByte(m_pixels[i].r);
        bytes[i * 3 + 1] = toByte(m_pixels[i].g);
        bytes[i * 3 + 2] = toByte(m_pixels[i].b);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), pixelWidth(), pixelHeight(), 24,
                                                              pixelWidth() * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) return false;
    bool ok = IMG_SaveJPG(surface, path.c_str(), quality) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace assetgen
