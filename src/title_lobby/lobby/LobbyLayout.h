#pragma once
// The lobby's fit to the screen's aspect ratio from the game data's layout table: the row of the ratio and
// how far the ratio lies towards the next row, and the widening and placing of the lobby's parts by it.

#include <cstddef>

#include "core/settings/CustomLayout.h"

namespace engine {
class Transform;
}

namespace Tarvo::LobbyScene {

struct LayoutRow {
    int row = 0;
    bool last = false; // the last row: no next row to lean towards
    float per = 0;
};

[[nodiscard]] LayoutRow LayoutRowOf(const Lib::CustomLayout& layout, float ratio);
// Widens a part by its column `col` of the rate table (bodyRate when col is negative): between the row and
// the next by `per`, or by the last row's percentage.
void Widen(engine::Transform* t, const Lib::CustomLayout& layout, const LayoutRow& at, int col);
// Places a part at its column's x.
void Place(engine::Transform* t, const Lib::CustomLayout& layout, const LayoutRow& at, std::size_t col);

} // namespace Tarvo::LobbyScene
