#include "stage_v1/generation/hit/HitAll2.h"

#include <algorithm>
#include <cstddef>

#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

HitAll2::HitAll2(StageSceneData& sd) : HitBase(sd) {}

void HitAll2::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    const std::size_t symbols = CheckIdList.size();
    scorer_.Build(reels_, *this, PayTableOf(), {.addPays = true, .fullRunWaysAsSum = false, .wildLeadsOnce = false});
    oldHitListPool_.assign(symbols, Grid(U(reels_)));
    oldHitList_.reserve(symbols);
    highlightAllList_.assign(U(reels_), {});
    highlightList_.assign(U(reels_), {});
    Register();
}

void HitAll2::OnTrace() {
    sData.SetTotalPay(0);
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

void HitAll2::Trace(const Grid& slots) { sData.SetTotalPay(scorer_.Score(slots)); }

void HitAll2::Trace(Grid& result, const Grid& slots, int symbolid) {
    (void)result;
    sData.SetTotalPay(scorer_.ScoreSymbol(slots, symbolid, sData.TotalPay()));
}

int HitAll2::HitCount() const { return static_cast<int>(sData.effectQueue.size()); }

const HitAll2::Grid* HitAll2::GetHighlightPlaySlot(bool isAll) {
    if (sData.effectQueue.empty()) return nullptr;
    if (isAll) return &highlightAllList_;
    return RotateHighlight(false);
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
        for (std::size_t j = 0; j < copy.size() && j < highlightAllList_.size(); ++j)
            highlightAllList_[j].insert(highlightAllList_[j].end(), copy[j].begin(), copy[j].end());
    }
}

} // namespace Tarvo::StageScene::Play
