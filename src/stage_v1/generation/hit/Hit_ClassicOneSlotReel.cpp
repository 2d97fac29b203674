#include "stage_v1/generation/hit/Hit_ClassicOneSlotReel.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/store/GlobalData.h"
#include "stage_kernel/Scoring.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_ClassicOneSlotReel::Hit_ClassicOneSlotReel(StageSceneData& sd) : HitClassicBase(sd) {}

void Hit_ClassicOneSlotReel::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    lines_.clear();
    for (const auto& line : sData.jsonRule_Line.lineNS) lines_.push_back(line.col.value_or(std::vector<int>{}));
    const std::size_t count = lines_.size();
    sData.payList.assign(count, 0);
    sData.payListCurrent.assign(count, 0);
    hitListPool_.assign(count, Grid(U(reels_)));
    oldHitListPool_.assign(count, Grid(U(reels_)));
    scorer_.Build(lines_, *this, PayTableOf());
    hitLineIndex_.reserve(count);
    hitLineAmount_.reserve(count);
    oldHitLineIndex_.reserve(count);
    Register();
}

void Hit_ClassicOneSlotReel::OnTrace() {
    sData.SetTotalPay(0);
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    sData.SetTotalPay(StageKernel::LineTotal(sData.payList, sData.betPerLine));
    CheckFeatures();
    CollectCount();
}

void Hit_ClassicOneSlotReel::Trace(const Grid& slots) {
    hitLineIndex_.clear();
    hitLineAmount_.clear();
    resultSymbol_ = slots;
    ScoreLines(resultSymbol_);
}

void Hit_ClassicOneSlotReel::Trace(Grid& result, const Grid& slots, int symbolid) {
    (void)slots, (void)symbolid;
    for (auto& list : result) list.clear();
    ScoreLines(resultSymbol_);
}

void Hit_ClassicOneSlotReel::ScoreLines(const Grid& slots) {
    for (const auto& f : scorer_.Score(slots, {sData.payList, hitLineIndex_, hitLineAmount_}))
        Lib::GlobalData::SendError("jumbo checkpay error. hitcount " + std::to_string(f.hitcount) + ", lineid " +
                                   std::to_string(f.lineid) + ", symbolid " + std::to_string(f.symbolid));
}

void Hit_ClassicOneSlotReel::OnSaveResult() {
    SaveOneSlotHighlights(lines_, hitLineIndex_, hitLineAmount_, oldHitLineIndex_, hitListPool_, reels_);
    CopyFeatureResults(false);
}

} // namespace Tarvo::StageScene::Play
