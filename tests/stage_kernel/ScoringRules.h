#pragma once
// A small stage's scoring rules for the scorer tests: its symbol roles and the flat pay table built from
// them, and a grid written row by row as a stage shows it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/containers/IntArray2D.h"
#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"

namespace Tarvo::StageKernel::testing {

using Grid = std::vector<std::vector<int>>;

struct ScoringRules {
    HitSymbols symbols;
    PayTable pay;

    // `groups` per symbol id, `pays` per symbol (or group) id by count in a row.
    void Build(const std::vector<std::vector<int>>& groups, const std::vector<std::vector<int>>& pays) {
        symbols.CheckIdList = groups;
        std::vector<Lib::IntArray2D> rows;
        for (const auto& p : pays) {
            Lib::IntArray2D row;
            for (std::size_t k = 0; k < p.size(); ++k) row.SetItem(static_cast<std::int32_t>(k), p[k]);
            rows.push_back(row);
        }
        pay.Build(symbols.WildID, symbols.BonusID, symbols.ScatterID, symbols.JackpotID, groups, rows);
    }
};

// cells[row][reel] turned into the scorers' grid[reel][row].
inline Grid Columns(const Grid& cells) {
    Grid grid(cells.empty() ? 0 : cells[0].size(), std::vector<int>(cells.size()));
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (std::size_t reel = 0; reel < cells[row].size(); ++reel) grid[reel][row] = cells[row][reel];
    return grid;
}

} // namespace Tarvo::StageKernel::testing
