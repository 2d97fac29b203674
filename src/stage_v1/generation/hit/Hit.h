#pragma once
// The grid checks of engine v1 that its evaluators, its generators' symbol-role options and its scatter,
// bonus and jackpot features share: the result grid built from the drawn window, where given symbols
// stand, the runs of a symbol along a row or reel by reel, and the line total. The hub-free steps are
// the kernel's; these read the reel count and the rule in force from the stage's hub.

#include <vector>

#include "stage_kernel/records/JsonRule_Pay.h"

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Hit {
public:
    using Grid = std::vector<std::vector<int>>;
    using PayRule = StageKernel::PayRule;

    Hit() = delete;

    // pResultSymbol[r][j] = pReelFirstHit[r][L - 1 - bottom - j] for the visible rows of the rule in
    // force; a reel with no visible cell is left as it is.
    static void SetResultHitArray(StageSceneData& sd);

    // Refills `results` (one list per reel of the hub) with the rows k - top of the cells k from `top` to
    // length - bottom - 1 that hold the symbol (or one of the symbols).
    static void CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols, int symbolid, int top,
                              int bottom);
    static void CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols,
                              const std::vector<int>& symbolids, int top, int bottom);

    // Rows of reel 0 on which the symbol runs along the row from the first reel and the run's pay entry
    // is at least 1, listed on the reels before the one that ends the run (and once in `results`).
    static void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid);
    static void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule,
                                   const std::vector<int>& symbolids);
    static void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                                   const PayRule& payrule, int symbolid);
    static void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                                   const PayRule& payrule, const std::vector<int>& symbolids);
    // The symbol's rows reel by reel up to the first reel without it; all cleared again when the pay for
    // the reels walked is below 1.
    static void CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid);
    // A right-to-left check that checks nothing.
    static void CheckHitReverse() {}
};

} // namespace Tarvo::StageScene::Play
