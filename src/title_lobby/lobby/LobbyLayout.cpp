#include "title_lobby/lobby/LobbyLayout.h"

#include <vector>

#include "core/scene/UtilScreen.h"
#include "engine/object/Transform.h"

namespace Tarvo::LobbyScene {

namespace {

float At(const std::vector<float>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; }

const std::vector<float>& Row(const std::vector<std::vector<float>>& t, std::size_t r) {
    static const std::vector<float> none;
    return r < t.size() ? t[r] : none;
}

float Cell(const Lib::CustomLayout& layout, std::size_t row, int col) {
    if (col < 0) return At(layout.bodyRate, row);
    return At(Row(layout.objRate, row), static_cast<std::size_t>(col));
}

} // namespace

LayoutRow LayoutRowOf(const Lib::CustomLayout& layout, float ratio) {
    LayoutRow at;
    const auto& r = layout.ratio;
    at.row = Lib::UtilScreen::GetRatioIndex(r, ratio);
    const auto row = static_cast<std::size_t>(at.row);
    at.last = row + 1 >= r.size();
    if (!at.last) {
        const float low = r[row] / 9, high = r[row + 1] / 9;
        at.per = high > low ? (ratio - low) / (high - low) : 0;
    }
    return at;
}

void Widen(engine::Transform* t, const Lib::CustomLayout& layout, const LayoutRow& at, int col) {
    if (!t) return;
    const auto row = static_cast<std::size_t>(at.row);
    if (!at.last) {
        Lib::UtilScreen::SetLayoutRate(t, Cell(layout, row, col), Cell(layout, row + 1, col), at.per);
        return;
    }
    // The last row's percentage, divided by 100 as every other row's is.
    const float rate = Cell(layout, row, col) / 100;
    engine::Vector3 s = t->localScale();
    s.x *= 1 + rate;
    t->SetLocalScale(s);
}

void Place(engine::Transform* t, const Lib::CustomLayout& layout, const LayoutRow& at, std::size_t col) {
    if (!t) return;
    const auto row = static_cast<std::size_t>(at.row);
    const float here = At(Row(layout.objPos, row), col);
    if (at.last) {
        Lib::UtilScreen::SetLayoutPos(t, here);
        return;
    }
    Lib::UtilScreen::SetLayoutPos(t, Lib::UtilScreen::GetLayoutVal(here, At(Row(layout.objPos, row + 1), col), at.per));
}

} // namespace Tarvo::LobbyScene
