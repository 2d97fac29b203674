#pragma once
// The grid checks of both engines that their evaluators, generators' options and scatter, bonus and
// jackpot features share, on the engine's hub: the result grid built from the scored window of the rule
// in force, where given symbols stand (over the hub's reels), the runs of a symbol along a row or reel
// by reel, and the line total. The hub-free steps are Scoring.h's.

#include <vector>

#include "stage_kernel/Scoring.h"
#include "stage_kernel/records/JsonRule_Pay.h"

namespace Tarvo::StageKernel {

template <class Hub>
class HitChecks {
public:
    using Grid = std::vector<std::vector<int>>;

    HitChecks() = delete;

    // pResultSymbol[r][j] = pReelFirstHit[r][L - 1 - bottom - j]: the visible cells read downward, so that
    // with as many hidden cells above as below row 0 is the top visible row. A reel with no visible cell
    // is left as it is.
    static void SetResultHitArray(Hub& sd) {
        if (!sd.baseRule) return;
        const auto& reel = sd.baseRule->reel;
        StageKernel::SetResultHitArray(sd.pResultSymbol, sd.pReelFirstHit, reel.stripSlotCnt, reel.bottom);
    }

    // Refills `results` (one list per reel of the hub) with the rows k - top of the cells k from `top` to
    // length - bottom - 1 that hold the symbol (or one of the symbols).
    static void CheckHitCount(const Hub& sd, Grid& results, const Grid& resultSymbols, int symbolid, int top,
                              int bottom) {
        StageKernel::CheckHitCount(results, resultSymbols, sd.reelCount, symbolid, top, bottom);
    }
    static void CheckHitCount(const Hub& sd, Grid& results, const Grid& resultSymbols,
                              const std::vector<int>& symbolids, int top, int bottom) {
        StageKernel::CheckHitCount(results, resultSymbols, sd.reelCount, symbolids, top, bottom);
    }

    // Rows of reel 0 holding the symbol whose run along the same row pays: the run ends at the first reel c
    // lacking it, or at the last reel (not examined), and pays when entry c + 1 of the pay row is at least
    // 1; such a row is listed on reels 0 .. c - 1 (and in `results`). The list forms match any of the ids
    // and read the pay row of the first one.
    static void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid) {
        StageKernel::CheckHitHorizontal(resultslots, resultSymbols, payrule.symbol, symbolid);
    }
    static void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule,
                                   const std::vector<int>& symbolids) {
        StageKernel::CheckHitHorizontal(resultslots, resultSymbols, payrule.symbol, symbolids);
    }
    static void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                                   const PayRule& payrule, int symbolid) {
        StageKernel::CheckHitHorizontal(resultslots, results, resultSymbols, payrule.symbol, symbolid);
    }
    static void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                                   const PayRule& payrule, const std::vector<int>& symbolids) {
        StageKernel::CheckHitHorizontal(resultslots, results, resultSymbols, payrule.symbol, symbolids);
    }
    // Lists the rows holding the symbol reel by reel, up to and including the first reel without it; when
    // the pay for the number of reels walked is below 1, every list is cleared again.
    static void CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid) {
        StageKernel::CheckHitSequence(resultslots, resultSymbols, payrule.symbol, symbolid);
    }
    // A right-to-left check that checks nothing.
    static void CheckHitReverse() {}

    // The coins of a pay list: betPerLine x entry summed in single precision, truncated at the end.
    [[nodiscard]] static int LineTotal(const std::vector<int>& payList, float betPerLine) {
        return StageKernel::LineTotal(payList, betPerLine);
    }
};

} // namespace Tarvo::StageKernel
