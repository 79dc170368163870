#include "board/Earray2.h"

#include <algorithm>
#include <climits>

#include "base/ECreate.h"
#include "platform/base/Assert.h"

using platform::Ref;
using platform::Vec2;

namespace {
// Truncation toward zero, as the board's whole-valued positions expect. A float no int can
// hold (or NaN) would make the cast undefined; such a position is simply outside the grid.
int cellIndex(float value) {
    if (!(value > -1.0f)) return -1;
    if (value >= 2147483520.0f) return INT_MAX;  // the largest float below 2^31
    return static_cast<int>(value);
}
}  // namespace

EArray2* EArray2::create() {
    return eCreate<EArray2>("EArray2", "create", [](EArray2* grid) { return grid->init(); });
}

EArray2* EArray2::create(int width, int height) {
    return eCreate<EArray2>("EArray2", "create", [&](EArray2* grid) { return grid->init(width, height); });
}

EArray2::~EArray2() {
    // Cell by cell, each emptied before its object goes, so a destructor that looks at the
    // grid sees it empty; the plain setters may have hidden some cells from clear().
    for (auto& row : m_rows) {
        for (Cell& held : row) held.reset();
    }
}

bool EArray2::init(int width, int height) {
    setSize(width, height);
    return true;
}

void EArray2::setSize(int width, int height) {
    PLATFORM_ASSERT(width >= 1 && height >= 1, "EArray2::setSize error");
    // A negative size would index nothing sensible; it is treated as 0 (still reported above).
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (width == m_iWidth && height == m_iHeight) return;
    resetHeight(height);
    if (width != m_iWidth) resetWidth(width);
}

void EArray2::resetHeight(int height) {
    if (height < m_iHeight) {
        releaseHeight(height);
    } else if (height > m_iMaxHeight) {
        mallocHeight(height);
        m_iMaxHeight = height;
    }
    m_iHeight = height;
    updateUsedArea();
}

void EArray2::resetWidth(int width) {
    if (width < m_iWidth) {
        releaseWidth(width);
    } else if (width > m_iMaxWidth) {
        mallocWidth(width);
        m_iMaxWidth = width;
    }
    m_iWidth = width;
    updateUsedArea();
}

void EArray2::mallocHeight(int height) {
    if (height <= m_iMaxHeight || height <= static_cast<int>(m_rows.size())) return;
    m_rows.resize(static_cast<std::size_t>(height),
                  std::vector<Cell>(static_cast<std::size_t>(m_iStoredWidth)));
    updateUsedArea();
}

void EArray2::mallocWidth(int width) {
    if (width <= m_iMaxWidth || width <= m_iStoredWidth) return;
    for (auto& row : m_rows) row.resize(static_cast<std::size_t>(width));
    m_iStoredWidth = width;
    updateUsedArea();
}

int EArray2::usedWidth() const { return std::min({m_iWidth, m_iMaxWidth, m_iStoredWidth}); }

int EArray2::usedHeight() const {
    return std::min({m_iHeight, m_iMaxHeight, static_cast<int>(m_rows.size())});
}

void EArray2::releaseHeight(int height) {
    if (height >= m_iHeight) {
        PLATFORM_REPORT("EArray2::releaseHeight nothing release");
        return;
    }
    for (int row = height < 0 ? 0 : height; row < usedHeight(); ++row) {
        for (int column = 0; column < usedWidth(); ++column) {
            releaseCell(column, row);
        }
    }
}

void EArray2::releaseWidth(int width) {
    if (width >= m_iWidth) {
        PLATFORM_REPORT("EArray2::releaseWidth nothing release");
        return;
    }
    for (int row = 0; row < usedHeight(); ++row) {
        for (int column = width < 0 ? 0 : width; column < usedWidth(); ++column) {
            releaseCell(column, row);
        }
    }
}

Ref* EArray2::reportOutside() const {
    PLATFORM_REPORT("EArray2::find flow");
    return nullptr;
}

Ref* EArray2::find(const Vec2& position) const { return find(cellIndex(position.x), cellIndex(position.y)); }

Vec2 EArray2::find(const Ref* object) const {
    if (object) {
        for (int row = 0; row < usedHeight(); ++row) {
            for (int column = 0; column < usedWidth(); ++column) {
                if (cell(column, row).get() == object) return Vec2(column, row);
            }
        }
    }
    return Vec2(kNotFound, kNotFound);
}

void EArray2::addObject(Ref* object, const Vec2& position) {
    int x = cellIndex(position.x);
    int y = cellIndex(position.y);
    if (!inUsedArea(x, y)) {
        PLATFORM_REPORT("EArray2::addObject flow");
        return;
    }
    // RefPtr keeps the new object before it lets the old one go, so re-adding the object a cell
    // already holds never frees it.
    cell(x, y) = object;
}

void EArray2::removeObject(Ref* object) {
    Vec2 position = find(object);
    if (!isFound(position)) return;
    releaseCell(static_cast<int>(position.x), static_cast<int>(position.y));
}

void EArray2::removeObject(Ref* object, int x, int y) {
    if (object && inUsedArea(x, y) && cell(x, y).get() == object) {
        releaseCell(x, y);
        return;
    }
    removeObject(object);
}

void EArray2::swap(const Vec2& from, const Vec2& to) {
    int fromX = cellIndex(from.x), fromY = cellIndex(from.y);
    int toX = cellIndex(to.x), toY = cellIndex(to.y);
    if (!inUsedArea(fromX, fromY) || !inUsedArea(toX, toY)) {
        PLATFORM_REPORT("EArray2::swap flow");
        return;
    }
    std::swap(cell(fromX, fromY), cell(toX, toY));
    m_ptSwapFrom = from;
    m_ptSwapTo = to;
}

void EArray2::swapCancel() {
    if (!isFound(m_ptSwapFrom)) return;
    // Copies: swap() overwrites the members it is given.
    Vec2 from = m_ptSwapFrom, to = m_ptSwapTo;
    swap(from, to);
}

// reset() empties the cell before it releases, so a destructor that looks at the grid sees it empty.
void EArray2::releaseCell(int x, int y) { cell(x, y).reset(); }

void EArray2::clear() {
    for (int row = 0; row < usedHeight(); ++row) {
        for (int column = 0; column < usedWidth(); ++column) {
            releaseCell(column, row);
        }
    }
}
