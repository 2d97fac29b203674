#pragma once
// What both engines do when a restored free-spin run brings its locks back into the drawn window: a cell
// that may not show a lock symbol is drawn again, uniformly over the pay table's symbols, until it holds
// one it may show, and a table with no such symbol on the reel cannot hang the stage entry.

#include <cstddef>
#include <functional>
#include <vector>

namespace Tarvo::StageKernel {

// Draws of one cell before the redraw gives up.
inline constexpr int kLockRedrawLimit = 99;

// The symbol for the cell (of `symbols` pay-table symbols) that `allowed` accepts; after the limit the
// first accepted symbol, or the current one, with the report "while count 100 in ImportLock position ...".
[[nodiscard]] int RedrawLockCell(int symbols, int reel, int cell, int current, const std::function<bool(int)>& allowed,
                                 int position);

using LockGrid = std::vector<std::vector<int>>;

// Every held cell (`fixed` >= 0) of the drawn windows shows the lock symbol; a cell not held that shows it
// or another of the stage's lock symbols is drawn again with the reel's `allowed` rule (position 1). True
// when a cell is held.
bool RestoreHeldCells(LockGrid& windows, const LockGrid& fixed, int lockSymbol, const std::vector<int>& lockSymbols,
                      int symbols, const std::function<bool(int reel, int symbol)>& allowed);

// The reels the saved run locked show the lock symbol in cell `top`; another reel whose cell there shows
// one of the lock symbols draws it again, away from them (position 2, reported at `reportCell`). True
// when a reel is locked.
bool RestoreLockedReels(LockGrid& windows, const std::vector<bool>& locked, std::size_t top, int reportCell,
                        int lockSymbol, const std::vector<int>& lockSymbols, int symbols);

} // namespace Tarvo::StageKernel
