#pragma once
// The checks shared by the evaluators, the scatter, bonus and jackpot features and the generator's
// options: the evaluation grid built from the hit window, where given symbols stand, and the line total.

#include <vector>

namespace Tarvo::StageKernel {
struct PayRule;
} // namespace Tarvo::StageKernel

namespace Tarvo::StageScene_v2 {
class StageSceneData;
using StageKernel::PayRule;
} // namespace Tarvo::StageScene_v2

namespace Tarvo::StageScene_v2::Play {

class Hit {
public:
    using Grid = std::vector<std::vector<int>>;

    Hit() = delete;

    // pResultSymbol[r][j] = pReelFirstHit[r][L - 1 - bottom - j]: the visible cells read downward, so that
    // with as many hidden cells above as below row 0 is the top visible row. A reel with no visible cell
    // is left as it is.
    static void SetResultHitArray(StageSceneData& sd);

    // Refills `results` (one list per reel of the hub) with the rows k - top of the cells k from `top` to
    // length - bottom - 1 that hold the symbol (or one of the symbols).
    static void CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols, int symbolid, int top,
                              int bottom);
    static void CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols,
                              const std::vector<int>& symbolids, int top, int bottom);

    // Rows of reel 0 holding the symbol whose run along the same row pays: the run ends at the first reel c
    // lacking it, or at the last reel (not examined), and pays when entry c + 1 of the pay row is at least
    // 1; such a row is listed on reels 0 .. c - 1 (and in `results`). The list forms match any of the ids
    // and read the pay row of the first one.
    static void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid);
    static void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule,
                                   const std::vector<int>& symbolids);
    static void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                                   const PayRule& payrule, int symbolid);
    static void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                                   const PayRule& payrule, const std::vector<int>& symbolids);
    // Lists the rows holding the symbol reel by reel, up to and including the first reel without it; when
    // the pay for the number of reels walked is below 1, every list is cleared again.
    static void CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid);
    // A right-to-left check that checks nothing.
    static void CheckHitReverse() {}

    // The coins of a pay list: betPerLine x entry summed in single precision, truncated at the end.
    [[nodiscard]] static int LineTotal(const std::vector<int>& payList, float betPerLine);
};

} // namespace Tarvo::StageScene_v2::Play
