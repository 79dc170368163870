#pragma once
// A grid of reference-counted objects addressed by (column, row): cell (x, y) is entry x of
// row y, an empty cell holds null. The grid owns one counted reference to every object it
// holds: storing retains, overwriting / removing / shrinking / clearing / destroying release.
// `swap` moves objects between cells without touching any count.
//
// Board positions are pairs of floats with whole values (x = column, y = row); they are
// truncated to ints. Violated preconditions go to the assertion hook and the operation goes
// on with the outcome documented below.
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

class EArray2 final : public platform::Ref {
public:
    // find(object) answers this when the object is in no cell; distinct from every cell.
    static constexpr float kNotFound = -1.0f;
    static bool isFound(const platform::Vec2& position) { return position.x >= 0 && position.y >= 0; }

    static EArray2* create();                       // an empty 0 × 0 grid, autoreleased
    static EArray2* create(int width, int height);  // init(width, height), autoreleased

    EArray2() = default;
    ~EArray2() override;  // releases every object still held, the hidden ones too
    bool init() { return true; }
    bool init(int width, int height);

    // Plain accessors: they store the number and never reallocate (resize with setSize).
    virtual int getWidth() const { return m_iWidth; }
    virtual void setWidth(int width) {
        m_iWidth = width;
        updateUsedArea();
    }
    virtual int getHeight() const { return m_iHeight; }
    virtual void setHeight(int height) {
        m_iHeight = height;
        updateUsedArea();
    }
    virtual int getMaxWidth() const { return m_iMaxWidth; }
    virtual void setMaxWidth(int maxWidth) {
        m_iMaxWidth = maxWidth;
        updateUsedArea();
    }
    virtual int getMaxHeight() const { return m_iMaxHeight; }
    virtual void setMaxHeight(int maxHeight) {
        m_iMaxHeight = maxHeight;
        updateUsedArea();
    }

    // Nothing when the size is unchanged; otherwise the height first, then the width.
    // Shrinking releases the cells that fall outside; storage is never freed while the grid
    // lives, so growing back shows those cells empty. A size below 1 is reported
    // ("EArray2::setSize error") and applied anyway.
    void setSize(int width, int height);
    void resetHeight(int height);
    void resetWidth(int width);
    void mallocHeight(int height);
    void mallocWidth(int width);
    // Release rows height … m_iHeight−1 / columns width … m_iWidth−1 of the used area;
    // nothing to release is reported ("EArray2::releaseHeight nothing release").
    void releaseHeight(int height);
    void releaseWidth(int width);

    // The object of cell (x, y), or null; outside the used area reports "EArray2::find flow".
    // Inline: the rules' searches read cells by the thousand.
    platform::Ref* find(int x, int y) const {
        if (!inUsedArea(x, y)) return reportOutside();
        return cell(x, y).get();
    }
    platform::Ref* find(const platform::Vec2& position) const;
    // The first cell (row 0 first, each row from column 0) holding exactly `object`, or
    // (kNotFound, kNotFound).
    platform::Vec2 find(const platform::Ref* object) const;
    // find(x, y) cast to the caller's item class (null when empty or of another class).
    template <class T>
    T* findAs(int x, int y) const {
        return dynamic_cast<T*>(find(x, y));
    }

    // Retains the new object, then releases the cell's old one (so re-adding the same object
    // is harmless). A position outside the used area is reported and nothing is stored.
    void addObject(platform::Ref* object, const platform::Vec2& position);
    // Releases and empties the first cell holding `object`; nothing when it is nowhere.
    void removeObject(platform::Ref* object);
    // The same for a caller that knows where `object` stands and keeps each object in one
    // cell at most: cell (x, y) is emptied when it holds `object`, else the search above runs.
    void removeObject(platform::Ref* object, int x, int y);
    // Exchanges two cells (either may be empty) and records the pair for swapCancel.
    void swap(const platform::Vec2& from, const platform::Vec2& to);
    // Swaps the last recorded pair back; nothing on a grid that never swapped.
    void swapCancel();
    // Releases and empties every cell of the used area.
    void clear();

private:
    using Cell = platform::RefPtr<platform::Ref>;

    // The used area, never beyond the storage (the plain setters may claim more than exists).
    bool inUsedArea(int x, int y) const { return x >= 0 && y >= 0 && x < m_iUsedWidth && y < m_iUsedHeight; }
    // Keeps m_iUsedWidth / m_iUsedHeight equal to usedWidth() / usedHeight().
    void updateUsedArea() {
        m_iUsedWidth = usedWidth();
        m_iUsedHeight = usedHeight();
    }
    platform::Ref* reportOutside() const;
    void releaseCell(int x, int y);
    int usedWidth() const;
    int usedHeight() const;
    Cell& cell(int x, int y) { return m_rows[y][x]; }
    const Cell& cell(int x, int y) const { return m_rows[y][x]; }

    // The storage: rows of m_iStoredWidth cells each; it only ever grows.
    std::vector<std::vector<Cell>> m_rows;
    int m_iStoredWidth = 0;
    platform::Vec2 m_ptSwapFrom{kNotFound, kNotFound};
    platform::Vec2 m_ptSwapTo{kNotFound, kNotFound};
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iMaxWidth = 0;
    int m_iMaxHeight = 0;
    int m_iUsedWidth = 0;
    int m_iUsedHeight = 0;
};
