#pragma once
// The scoring steps both stage engines take alike on a result window: the grid scored from the drawn
// window, where given symbols stand, reel by reel, the runs of a symbol from the first reel, and the
// coins of a pay list.

#include <vector>

#include "core/containers/IntArray2D.h"

namespace Tarvo::StageKernel {

using Grid = std::vector<std::vector<int>>;

// Refills `results` (at least one list per reel of the `reelCount`) with the rows k - top of the cells k
// from `top` to length - bottom - 1 that hold the symbol (or one of the symbols). Lists past the reels
// are left empty.
void CheckHitCount(Grid& results, const Grid& resultSymbols, int reelCount, int symbolid, int top, int bottom);
void CheckHitCount(Grid& results, const Grid& resultSymbols, int reelCount, const std::vector<int>& symbolids, int top,
                   int bottom);

// pResultSymbol[r][j] = pReelFirstHit[r][L - 1 - bottom - j] for the reels with stripSlotCnt[r] > 0
// visible cells (L the window's length): the visible cells read downward, so that with as many hidden
// cells above as below row 0 is the top visible row. A reel with no visible cell is left as it is.
void SetResultHitArray(Grid& pResultSymbol, const Grid& pReelFirstHit, const std::vector<int>& stripSlotCnt,
                       int bottom);

// Rows of reel 0 holding the symbol whose run along the same row pays: the run ends at the first reel c
// lacking it, or at the last reel (not examined), and pays when entry c + 1 of the symbol's row of
// `payRows` (per symbol id, the pay by count) is at least 1; such a row is listed on reels 0 .. c - 1
// (and in `results`). The list forms match any of the ids and read the pay row of the first one.
void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const std::vector<Lib::IntArray2D>& payRows,
                        int symbolid);
void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const std::vector<Lib::IntArray2D>& payRows,
                        const std::vector<int>& symbolids);
void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                        const std::vector<Lib::IntArray2D>& payRows, int symbolid);
void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                        const std::vector<Lib::IntArray2D>& payRows, const std::vector<int>& symbolids);
// Lists the rows holding the symbol reel by reel, up to and including the first reel without it; when
// the pay for the number of reels walked is below 1, every list is cleared again.
void CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const std::vector<Lib::IntArray2D>& payRows,
                      int symbolid);

// The coins of a pay list: betPerLine x entry summed in single precision, truncated at the end.
[[nodiscard]] int LineTotal(const std::vector<int>& payList, float betPerLine);

} // namespace Tarvo::StageKernel
