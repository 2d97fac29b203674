#pragma once
// The scoring steps both stage engines take alike on a result window: where given symbols stand, reel by
// reel, and the coins of a pay list.

#include <vector>

namespace Tarvo::StageKernel {

using Grid = std::vector<std::vector<int>>;

// Refills `results` (at least one list per reel of the `reelCount`) with the rows k - top of the cells k
// from `top` to length - bottom - 1 that hold the symbol (or one of the symbols). Lists past the reels
// are left empty.
void CheckHitCount(Grid& results, const Grid& resultSymbols, int reelCount, int symbolid, int top, int bottom);
void CheckHitCount(Grid& results, const Grid& resultSymbols, int reelCount, const std::vector<int>& symbolids, int top,
                   int bottom);

// The coins of a pay list: betPerLine x entry summed in single precision, truncated at the end.
[[nodiscard]] int LineTotal(const std::vector<int>& payList, float betPerLine);

} // namespace Tarvo::StageKernel
