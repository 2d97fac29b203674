#pragma once
// What both engines do when a restored free-spin run brings its locks back into the drawn window: a cell
// that may not show a lock symbol is drawn again, uniformly over the pay table's symbols, until it holds
// one it may show, and a table with no such symbol on the reel cannot hang the stage entry.

#include <functional>

namespace Tarvo::StageKernel {

// Draws of one cell before the redraw gives up.
inline constexpr int kLockRedrawLimit = 99;

// The symbol for the cell (of `symbols` pay-table symbols) that `allowed` accepts; after the limit the
// first accepted symbol, or the current one, with the report "while count 100 in ImportLock position ...".
[[nodiscard]] int RedrawLockCell(int symbols, int reel, int cell, int current, const std::function<bool(int)>& allowed,
                                 int position);

} // namespace Tarvo::StageKernel
