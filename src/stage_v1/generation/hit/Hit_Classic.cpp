#include "stage_v1/generation/hit/Hit_Classic.h"

#include <algorithm>
#include <cstddef>

#include "stage_kernel/Scoring.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_Classic::Hit_Classic(StageSceneData& sd) : HitClassicBase(sd) {}

void Hit_Classic::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    lines_.clear();
    for (const auto& line : sData.jsonRule_Line.lineNS) {
        std::vector<int> rows(U(reels_));
        for (int r = 0; r < reels_; ++r) rows[U(r)] = line.Item(r);
        lines_.push_back(std::move(rows));
    }
    const std::size_t count = lines_.size();
    sData.payList.assign(count, 0);
    sData.payListCurrent.assign(count, 0);
    scorer_.Build(lines_, reels_, *this, PayTableOf(), {.narrowWhole = false});
    hitListPool_.assign(count, Grid(U(reels_)));
    oldHitListPool_.assign(count, Grid(U(reels_)));
    hitLineIndex_.reserve(count);
    hitLineAmount_.reserve(count);
    oldHitLineIndex_.reserve(count);
    Register();
}

void Hit_Classic::OnTrace() {
    sData.SetTotalPay(0);
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

void Hit_Classic::Trace(const Grid& slots) {
    hitLineIndex_.clear();
    hitLineAmount_.clear();
    scorer_.Score(slots, {sData.payList, hitLineIndex_, hitLineAmount_});
    sData.SetTotalPay(StageKernel::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_Classic::OnSaveResult() {
    SaveClassicHighlights(lines_, hitLineIndex_, hitLineAmount_, oldHitLineIndex_, hitListPool_, reels_);
}

} // namespace Tarvo::StageScene::Play
