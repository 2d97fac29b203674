#pragma once
// The needs of the pet plot: per pet kind and growth level, how often each need (brush, eat, sleep,
// music) is asked. A level's needs are a bag holding each need kind as often as the table says, drawn
// from one at a time.

#include <cstddef>
#include <numeric>
#include <vector>

namespace Tarvo::StageKernel::PetNeeds {

// [pet kind][growth level][need kind].
using NeedsTable = std::vector<std::vector<std::vector<int>>>;

// The table the game comes with: nine needs on level 0 (no eating), then eleven, thirteen and fifteen.
inline NeedsTable BuiltInNeeds() {
    return {
        {{3, 0, 3, 3}, {3, 2, 3, 3}, {3, 3, 3, 4}, {4, 3, 4, 4}},
        {{2, 0, 3, 4}, {2, 2, 3, 4}, {3, 3, 3, 4}, {4, 3, 3, 5}},
        {{2, 0, 4, 3}, {2, 2, 4, 3}, {3, 3, 4, 3}, {3, 4, 5, 3}},
    };
}

// The bag of one level in need-kind order, and the level's count; empty and 0 for a pet or level the
// table does not hold.
inline int LevelNeeds(const NeedsTable& table, int pet, int level, std::vector<int>& needs) {
    needs.clear();
    if (pet < 0 || static_cast<std::size_t>(pet) >= table.size()) return 0;
    const auto& levels = table[static_cast<std::size_t>(pet)];
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return 0;
    const auto& row = levels[static_cast<std::size_t>(level)];
    for (std::size_t want = 0; want < row.size(); ++want)
        for (int n = 0; n < row[want]; ++n) needs.push_back(static_cast<int>(want));
    return std::accumulate(row.begin(), row.end(), 0);
}

} // namespace Tarvo::StageKernel::PetNeeds
