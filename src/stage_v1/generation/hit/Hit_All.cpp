#include "stage_v1/generation/hit/Hit_All.h"

#include <algorithm>
#include <cstddef>

#include "stage_kernel/Scoring.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

Hit_All::Hit_All(StageSceneData& sd) : HitBase(sd) {}

void Hit_All::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    const std::size_t symbols = CheckIdList.size();
    sData.payList.assign(symbols, 0);
    sData.payListCurrent.assign(symbols, 0);
    scorer_.Build(reels_, *this, PayTableOf(), {.byGroups = false, .waysOverLastReel = false});
    oldHitListPool_.assign(symbols, Grid(static_cast<std::size_t>(reels_)));
    sData.hitList.reserve(symbols);
    sData.oldHitList.reserve(symbols);
    Register();
}

void Hit_All::CheckReverse(const Grid& slots, int symbol, Grid& resultlist) {
    scorer_.CheckReverse(slots, symbol, resultlist, sData.payList);
}

const Hit_All::Grid* Hit_All::GetHighlightPlaySlot(bool isAll) {
    if (sData.effectQueue.empty()) return nullptr;
    if (isAll) return &sData.allPlayData;
    return RotateHighlight(false);
}

int Hit_All::HitCount() const { return static_cast<int>(sData.effectQueue.size()); }

const std::vector<int>& Hit_All::HitLineIndex() const {
    static const std::vector<int> none;
    return none;
}

void Hit_All::OnTrace() {
    sData.SetTotalPay(0);
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

void Hit_All::Trace(const Grid& slots) {
    scorer_.Score(slots, {sData.payList, sData.hitList});
    // The engine credits only the total, so the ways wins are counted into it here, as line wins are.
    sData.SetTotalPay(StageKernel::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_All::Trace(Grid& result, const Grid& slots, int symbolId) {
    for (auto& list : result) list.clear();
    scorer_.ScoreSymbol(slots, symbolId, {sData.payList, sData.hitList});
}

void Hit_All::OnSaveResult() { SaveWaysHighlights(oldHitListPool_, reels_); }

} // namespace Tarvo::StageScene::Play
