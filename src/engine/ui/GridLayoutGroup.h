#pragma once
// Places the active rect children of its object in a grid of equal cells, in hierarchy order: each
// child gets the cell size and is anchored at its parent's upper-left corner. Rows or columns come
// from the constraint: a fixed number of columns, of rows, or as many columns as fit the width
// (flexible). The grid fills from startCorner along startAxis, and the block of cells sits in the
// rectangle (less the padding) as childAlignment says. Laid out when it comes up and at every late
// update, so children added or switched on take their cells in the same frame.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Padding inside a layout's rectangle, in canvas units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    [[nodiscard]] int horizontal() const { return left + right; }
    [[nodiscard]] int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;

    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2; // at least 1

    // Places the children now.
    void SetLayout();
    // Columns and rows that the current children fill.
    [[nodiscard]] int columnCount() const;
    [[nodiscard]] int rowCount() const;
    // The size the grid wants for its current children (a list's content size).
    [[nodiscard]] float preferredWidth() const;
    [[nodiscard]] float preferredHeight() const;

    bool DumpState(nlohmann::ordered_json& part) const override;

protected:
    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }

private:
    struct Shape {
        int columns = 0, rows = 0;
    };
    [[nodiscard]] int ActiveChildren() const;
    // Columns and rows as laid out for n children in a rectangle this wide.
    [[nodiscard]] Shape ShapeFor(int n) const;
    [[nodiscard]] RectTransform* Rect() const;
};

} // namespace engine
