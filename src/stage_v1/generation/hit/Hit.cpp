/*
 * Hands each grid check to the kernel function of the same name, taking from the hub or the pay
 * rule just the data that call needs. SetResultHitArray turns the drawn pReelFirstHit into
 * pResultSymbol; the other checks read whatever grid the caller passes, so a check on
 * pResultSymbol sees a new draw only after that step.
 */
#include "stage_v1/generation/hit/Hit.h"

#include "stage_kernel/Scoring.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

void Hit::SetResultHitArray(StageSceneData& sd) {
    // Without a rule in force there is no strip length or bottom margin to map with, so
    // pResultSymbol keeps its earlier contents.
    if (!sd.baseRule) return;
    const auto& reel = sd.baseRule->reel;
    // The order is reversed: with a length of 5 and a bottom of 1, row 0 takes cell 3 and row 1
    // takes cell 2.
    StageKernel::SetResultHitArray(sd.pResultSymbol, sd.pReelFirstHit, reel.stripSlotCnt, reel.bottom);
}

void Hit::CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols, int symbolid, int top,
                        int bottom) {
    // With 5 cells, top 1 and bottom 1, cells 1 to 3 are searched and listed as rows 0 to 2.
    StageKernel::CheckHitCount(results, resultSymbols, sd.reelCount, symbolid, top, bottom);
}

void Hit::CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols,
                        const std::vector<int>& symbolids, int top, int bottom) {
    StageKernel::CheckHitCount(results, resultSymbols, sd.reelCount, symbolids, top, bottom);
}

void Hit::CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid) {
    StageKernel::CheckHitHorizontal(resultslots, resultSymbols, payrule.symbol, symbolid);
}

void Hit::CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule,
                             const std::vector<int>& symbolids) {
    StageKernel::CheckHitHorizontal(resultslots, resultSymbols, payrule.symbol, symbolids);
}

void Hit::CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                             const PayRule& payrule, int symbolid) {
    StageKernel::CheckHitHorizontal(resultslots, results, resultSymbols, payrule.symbol, symbolid);
}

void Hit::CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                             const PayRule& payrule, const std::vector<int>& symbolids) {
    StageKernel::CheckHitHorizontal(resultslots, results, resultSymbols, payrule.symbol, symbolids);
}

void Hit::CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid) {
    StageKernel::CheckHitSequence(resultslots, resultSymbols, payrule.symbol, symbolid);
}

} // namespace Tarvo::StageScene::Play
