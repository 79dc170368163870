#pragma once
// Where the board lies on the level screen, and the neighbour orders of the rules. Every
// piece, tile, frame piece, water mark and tap goes through these, so the board has one
// geometry.
//
// Cells are (column, row), column 0 at the left, row 0 at the top, 65 × 65 points. The centre
// of a cell is (65·column + 60, H/2 + 208 − 65·row) with H the window height in points.
#include "base/ScreenKit.h"
#include "platform/base/Geometry.h"

namespace board {

constexpr int kColumns = 9;
constexpr int kRows = 9;
constexpr float kCellSize = 65.0f;
// z-order of every piece on the level screen: above the tiles and water marks (z −999, 10),
// below the effects that fly over the board.
constexpr int kPieceZ = 10000;

inline bool inBoard(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

// The centre of a cell. The sum is written the way the rules always computed it, so every
// position is the same float to the last bit.
inline platform::Vec2 cellCentre(int column, int row, float height) {
    return platform::Vec2(65.0f * column + 60.0f,
                          (((height * 0.5f - 260.0f) - 32.0f) - 20.0f) + (520.0f - 65.0f * row));
}
inline platform::Vec2 cellCentre(int column, int row) {
    return cellCentre(column, row, screen::windowHeight());
}

// The cells of the whole board as one rectangle of the level screen: the window through which
// the pieces are seen, so a new piece enters at the board's top edge.
inline platform::Rect boardRect(float height) {
    const platform::Vec2 topLeft = cellCentre(0, 0, height);
    const platform::Vec2 bottomRight = cellCentre(kColumns - 1, kRows - 1, height);
    const float half = kCellSize / 2;
    return platform::Rect(topLeft.x - half, bottomRight.y - half, bottomRight.x - topLeft.x + kCellSize,
                          topLeft.y - bottomRight.y + kCellSize);
}

// The cell under a point of the level screen; false (and the outputs untouched) off the board.
// Compared before any conversion, so a point far off (or not a number) never reaches an int it
// cannot fit in.
inline bool cellAt(const platform::Vec2& point, float height, int& column, int& row) {
    float u = point.x - 60.0f + 32.0f;
    float v = point.y - (height / 2.0f - 312.0f) + 32.0f;
    if (!(u >= 0 && v >= 0 && u / kCellSize < kColumns && v / kCellSize < kRows)) return false;
    column = static_cast<int>(u / kCellSize);
    row = kRows - 1 - static_cast<int>(v / kCellSize);
    return true;
}
inline bool cellAt(const platform::Vec2& point, int& column, int& row) {
    return cellAt(point, screen::windowHeight(), column, row);
}

// Neighbour orders as (dcolumn, drow); each rule names the order it walks.
constexpr int kUpRightDownLeft[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
constexpr int kUpLeftRightDown[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

}  // namespace board
