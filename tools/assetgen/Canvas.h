#pragma once
// A floating-point RGBA picture with anti-aliased shape filling. Pixels are stored with
// premultiplied alpha; coordinates are pixels, x right and y down, pixel centres at +0.5.
// Shapes are signed-distance functions, so every edge gets its exact coverage.
//
// A canvas has a pixel scale, taken from setDrawingScale() when it is made: the drawing code
// works in the same coordinates at every scale, and a canvas of scale 2 holds twice the pixels
// each way, so the same drawing gives the pack's sharp pictures for high-density screens.
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) components, 0–1
};

Rgba rgb(int hex, float alpha = 1.0f);            // 0xRRGGBB
Rgba mix(const Rgba& a, const Rgba& b, float t);  // t = 0 gives a
Rgba lighter(const Rgba& c, float amount);        // towards white
Rgba darker(const Rgba& c, float amount);         // towards black
Rgba withAlpha(const Rgba& c, float alpha);

struct Vec2 {
    float x = 0, y = 0;
};

struct Bounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A region: signed distance in pixels (negative inside) and a box that holds it.
struct Shape {
    std::function<float(float, float)> distance;
    Bounds bounds;
};

using Paint = std::function<Rgba(float, float)>;

Paint solid(const Rgba& colour);
Paint linear(Vec2 from, const Rgba& c0, Vec2 to, const Rgba& c1);
Paint radial(Vec2 centre, float radius, const Rgba& inner, const Rgba& outer);

// The scale of the canvases made from now on (1 or 2; 1 until set).
void setDrawingScale(int scale);
int drawingScale();

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    // The size in drawing coordinates; the stored pixels are scale() times as many each way.
    int width() const { return m_width; }
    int height() const { return m_height; }
    int scale() const { return m_scale; }
    int pixelWidth() const { return m_width * m_scale; }
    int pixelHeight() const { return m_height * m_scale; }

    // Paints the shape; `softness` widens the edge (1 = a crisp anti-aliased edge).
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f, float softness = 1.0f);
    void fill(const Shape& shape, const Rgba& colour, float opacity = 1.0f, float softness = 1.0f) {
        fill(shape, solid(colour), opacity, softness);
    }
    // Paints an alpha mask (row-major, width × height, 0–1) given in stored pixels, with its
    // top-left at stored pixel (x, y); `paint` is asked at stored pixel coordinates too.
    void fillMask(const std::vector<float>& mask, int maskWidth, int maskHeight, int x, int y,
                  const Paint& paint, float opacity = 1.0f);
    // Draws another canvas centred at (cx, cy), scaled, with bilinear sampling (both
    // canvases' sizes in drawing coordinates, whatever their pixel scales).
    void draw(const Canvas& source, float cx, float cy, float scale = 1.0f, float opacity = 1.0f);
    // Every pixel through a function of (x, y, current colour); for textures and grading.
    void shade(const std::function<Rgba(float, float, const Rgba&)>& shader);
    void clear(const Rgba& colour);

    // Straight colour at (x, y) in drawing coordinates: the mean of the stored pixels there.
    Rgba pixel(int x, int y) const;
    // Straight 8-bit RGBA bytes of the stored pixels, row-major.
    std::vector<unsigned char> toBytes() const;

    bool savePng(const std::string& path) const;
    bool saveJpg(const std::string& path, int quality) const;

private:
    struct Premul {
        float r = 0, g = 0, b = 0, a = 0;
    };
    void blend(int x, int y, const Rgba& colour, float coverage);
    Premul sample(float x, float y) const;  // in stored pixels
    Rgba storedPixel(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    int m_scale = 1;
    std::vector<Premul> m_pixels;
};

}  // namespace assetgen
