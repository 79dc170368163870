#include "hosts/web/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace web {

CanvasSize fitCanvas(double pageWidth, double pageHeight, double designWidth, double designHeight) {
    // A page not laid out yet (or a nonsense reading) still gets a drawable canvas.
    if (!(pageWidth >= 1) || !(pageHeight >= 1) || !(designWidth > 0) || !(designHeight > 0)) return {};
    const double scale = std::min(pageWidth / designWidth, pageHeight / designHeight);
    const auto side = [](double length) {
        return static_cast<int>(std::clamp(std::floor(length), 1.0, 16384.0));
    };
    return CanvasSize{side(designWidth * scale), side(designHeight * scale)};
}

}  // namespace web
