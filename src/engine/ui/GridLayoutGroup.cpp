#include "engine/ui/GridLayoutGroup.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <>
struct RecordFields<RectOffset> {
    static void Fields(FieldTable<RectOffset>& f) {
        f.Field("left", &RectOffset::left).Field("right", &RectOffset::right);
        f.Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
    }
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static const EnumNameList<GridLayoutGroup::Corner>& names() {
        static const EnumNameList<GridLayoutGroup::Corner> n = {{"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                                                                {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                                                                {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                                                                {"LowerRight", GridLayoutGroup::Corner::LowerRight}};
        return n;
    }
};

template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static const EnumNameList<GridLayoutGroup::Axis>& names() {
        static const EnumNameList<GridLayoutGroup::Axis> n = {{"Horizontal", GridLayoutGroup::Axis::Horizontal},
                                                              {"Vertical", GridLayoutGroup::Axis::Vertical}};
        return n;
    }
};

template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static const EnumNameList<GridLayoutGroup::Constraint>& names() {
        static const EnumNameList<GridLayoutGroup::Constraint> n = {
            {"Flexible", GridLayoutGroup::Constraint::Flexible},
            {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
            {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}};
        return n;
    }
};

namespace {

RectTransform* RectOf(GameObject* o) {
    if (o->IsDestroyed() || !o->activeSelf()) return nullptr;
    return dynamic_cast<RectTransform*>(o->transform());
}

int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

RectTransform* GridLayoutGroup::Rect() const { return dynamic_cast<RectTransform*>(transform()); }

int GridLayoutGroup::ActiveChildren() const {
    int n = 0;
    for (GameObject* c : gameObject()->children())
        if (RectOf(c)) ++n;
    return n;
}

GridLayoutGroup::Shape GridLayoutGroup::ShapeFor(int n) const {
    const int count = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    const RectTransform* rt = Rect();
    const float width = rt ? rt->rect().width : 0, height = rt ? rt->rect().height : 0;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = std::max(1, CeilDiv(n, cellsX));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = std::max(1, CeilDiv(n, cellsY));
    } else {
        // As many as fit the rectangle.
        const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
        cellsX = stepX <= 0
                     ? 1
                     : std::max(1,
                                static_cast<int>(std::floor(
                                    (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) / stepX)));
        cellsY = stepY <= 0
                     ? 1
                     : std::max(1,
                                static_cast<int>(std::floor(
                                    (height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) / stepY)));
    }
    Shape s;
    if (startAxis == Axis::Horizontal) {
        s.columns = std::clamp(cellsX, 1, std::max(1, n));
        s.rows = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, cellsX)));
    } else {
        s.rows = std::clamp(cellsY, 1, std::max(1, n));
        s.columns = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, cellsY)));
    }
    if (constraint == Constraint::Flexible) {
        // A flexible grid grows along its second axis as far as the children need.
        if (startAxis == Axis::Horizontal) s.rows = std::max(1, CeilDiv(n, s.columns));
        else s.columns = std::max(1, CeilDiv(n, s.rows));
    }
    if (n == 0) s = {};
    return s;
}

int GridLayoutGroup::columnCount() const { return ShapeFor(ActiveChildren()).columns; }
int GridLayoutGroup::rowCount() const { return ShapeFor(ActiveChildren()).rows; }

float GridLayoutGroup::preferredWidth() const {
    const int n = ActiveChildren();
    int cols;
    if (constraint == Constraint::FixedColumnCount) cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) cols = CeilDiv(n, std::max(1, constraintCount));
    else cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    if (cols == 0) return static_cast<float>(padding.horizontal());
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(cols) - spacing.x;
}

float GridLayoutGroup::preferredHeight() const {
    const int n = ActiveChildren();
    int rows;
    if (constraint == Constraint::FixedColumnCount) rows = CeilDiv(n, std::max(1, constraintCount));
    else if (constraint == Constraint::FixedRowCount) rows = std::max(1, constraintCount);
    else {
        const RectTransform* rt = Rect();
        const float width = rt ? rt->rect().width : 0;
        const float stepX = cellSize.x + spacing.x;
        const int cellsX = stepX <= 0
                               ? 1
                               : std::max(1,
                                          static_cast<int>(std::floor(
                                              (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                              stepX)));
        rows = CeilDiv(n, cellsX);
    }
    if (rows == 0) return static_cast<float>(padding.vertical());
    return static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

void GridLayoutGroup::SetLayout() {
    const RectTransform* own = Rect();
    if (!own || !gameObject()) return;
    const int n = ActiveChildren();
    if (n == 0) return;
    const Shape s = ShapeFor(n);
    const Vector2 required{static_cast<float>(s.columns) * cellSize.x + static_cast<float>(s.columns - 1) * spacing.x,
                           static_cast<float>(s.rows) * cellSize.y + static_cast<float>(s.rows - 1) * spacing.y};
    const auto area = own->rect();
    const int a = static_cast<int>(childAlignment);
    // The block's offset from the left and top edges: the padding plus its share of the room left over.
    const float startX = static_cast<float>(padding.left) +
                         (area.width - required.x - static_cast<float>(padding.horizontal())) * 0.5f *
                             static_cast<float>(a % 3);
    const float startY = static_cast<float>(padding.top) +
                         (area.height - required.y - static_cast<float>(padding.vertical())) * 0.5f *
                             static_cast<float>(a / 3);
    const int corner = static_cast<int>(startCorner);
    const int perLine = startAxis == Axis::Horizontal ? s.columns : s.rows;
    int i = 0;
    for (GameObject* c : gameObject()->children()) {
        RectTransform* rt = RectOf(c);
        if (!rt) continue;
        int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        ++i;
        if (corner % 2 == 1) x = s.columns - 1 - x;
        if (corner / 2 == 1) y = s.rows - 1 - y;
        const float left = startX + (cellSize.x + spacing.x) * static_cast<float>(x);
        const float top = startY + (cellSize.y + spacing.y) * static_cast<float>(y);
        const Vector2 pivot = rt->pivot();
        const Vector2 anchored{left + cellSize.x * pivot.x, -(top + cellSize.y * (1 - pivot.y))};
        if (rt->anchorMin() != Vector2{0, 1} || rt->anchorMax() != Vector2{0, 1}) rt->SetAnchors({0, 1}, {0, 1});
        if (rt->sizeDelta() != cellSize) rt->SetSizeDelta(cellSize);
        if (rt->anchoredPosition() != anchored) rt->SetAnchoredPosition(anchored);
    }
}

void RegisterGridLayoutGroup(ComponentRegistry& registry) {
    registry.Register<GridLayoutGroup>("GridLayoutGroup", [](ComponentBuilder<GridLayoutGroup>& b) {
        b.Field("padding", &GridLayoutGroup::padding).Field("cellSize", &GridLayoutGroup::cellSize);
        b.Field("spacing", &GridLayoutGroup::spacing).Field("startCorner", &GridLayoutGroup::startCorner);
        b.Field("startAxis", &GridLayoutGroup::startAxis).Field("childAlignment", &GridLayoutGroup::childAlignment);
        b.Field("constraint", &GridLayoutGroup::constraint).Field("constraintCount", &GridLayoutGroup::constraintCount);
    });
}

bool GridLayoutGroup::DumpState(nlohmann::ordered_json& part) const {
    const int n = ActiveChildren();
    const Shape s = ShapeFor(n);
    part["grid"] = {s.columns, s.rows};
    return true;
}

} // namespace engine
