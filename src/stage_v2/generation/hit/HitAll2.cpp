#include "stage_v2/generation/hit/HitAll2.h"

#include <algorithm>
#include <cstddef>

#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

HitAll2::HitAll2(StageSceneData& sd) : HitBase(sd) {}

void HitAll2::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    const std::size_t symbols = CheckIdList.size();
    scorer_.Build(reels_, *this, PayTableOf(), {});
    oldHitListPool_.assign(symbols, Grid(U(reels_)));
    oldHitList_.reserve(symbols);
    highlightAllList_.assign(U(reels_), {});
    Register();
}

void HitAll2::OnTrace() {
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

void HitAll2::Trace(const Grid& slots) { sData.SetTotalPay(scorer_.Score(slots)); }

void HitAll2::Trace(Grid& result, const Grid& slots, int symbolid) {
    (void)result;
    sData.SetTotalPay(scorer_.ScoreSymbol(slots, symbolid, sData.TotalPay()));
}

void HitAll2::OnSaveResult() {
    oldHitList_.clear();
    sData.effectQueue.clear();
    for (auto& list : highlightAllList_) list.clear();
    const auto& hitList = scorer_.hitList();
    for (std::size_t i = 0; i < hitList.size() && i < oldHitListPool_.size(); ++i) {
        oldHitListPool_[i] = *hitList[i];
        const Grid& copy = oldHitListPool_[i];
        oldHitList_.push_back(&copy);
        sData.effectQueue.push_back(&copy);
        // Merged: a cell that several wins share is listed once.
        for (std::size_t j = 0; j < copy.size() && j < highlightAllList_.size(); ++j)
            for (int row : copy[j])
                if (std::find(highlightAllList_[j].begin(), highlightAllList_[j].end(), row) ==
                    highlightAllList_[j].end())
                    highlightAllList_[j].push_back(row);
    }
}

} // namespace Tarvo::StageScene_v2::Play
