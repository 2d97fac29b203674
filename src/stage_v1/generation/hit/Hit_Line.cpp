#include "stage_v1/generation/hit/Hit_Line.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "stage_kernel/Scoring.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_Line::Hit_Line(StageSceneData& sd) : HitBase(sd) { Register(); }

void Hit_Line::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    std::vector<std::vector<int>> lines;
    const auto& visible = sData.jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    for (std::size_t l = 0; l < sData.jsonRule_Line.lineNS.size(); ++l) {
        std::vector<int> rows(U(reels_));
        for (int r = 0; r < reels_; ++r) {
            const int row = sData.jsonRule_Line.lineNS[l].Item(r);
            const int height = U(r) < visible.size() ? visible[U(r)] : 0;
            if (row < 0 || row >= height) {
                // Such a line would read outside the grid; it is kept out of the tree and never pays.
                engine::Log::Error("payline " + std::to_string(l) + " row " + std::to_string(row) + " outside reel " +
                                   std::to_string(r));
                rows.clear();
                break;
            }
            rows[U(r)] = row;
        }
        lines.push_back(std::move(rows));
    }
    const std::size_t count = lines.size();
    sData.payList.assign(count, 0);
    sData.payListCurrent.assign(count, 0);
    hitAmountList_.assign(count, 0);
    lastHitAmountList_.assign(count, 0);
    scorer_.Build(std::move(lines), reels_, *this, PayTableOf(), {.fullLengthWithoutPay = true, .markShortBy = 1});
    hitListPool_.assign(count, Grid(U(reels_)));
    oldHitListPool_.assign(count, Grid(U(reels_)));
}

void Hit_Line::OnTrace() {
    is5ofKind_ = false;
    sData.hitFlag &= ~StageKernel::EnumStageHitState::Es_5ofKind;
    wildpay_ = sData.baseRule && sData.baseRule->symbol.flag.wildPay > 0;
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    if (is5ofKind_) sData.SetHitState(StageKernel::EnumStageHitState::Es_5ofKind);
    CheckFeatures();
    CollectCount();
}

void Hit_Line::Trace(const Grid& slots) {
    if (scorer_.Score(slots, wildpay_, {sData.payList, hitAmountList_})) is5ofKind_ = true;
    sData.SetTotalPay(StageKernel::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_Line::OnSaveResult() {
    hitCount_ = SaveLineHighlights(scorer_.lines(), hitAmountList_, lastHitAmountList_, hitListPool_, reels_);
    CopyFeatureResults(true);
}

const std::vector<int>& Hit_Line::HitLineIndex() const { return sData.allPlayLineData; }

const Hit_Line::Grid* Hit_Line::GetHighlightPlaySlot(bool isall) {
    if (isall) return &sData.allPlayData;
    return RotateHighlight(true);
}

void Hit_Line::Trace(const Grid& slots, int symbolid, Grid& results) { scorer_.Mark(slots, symbolid, results); }

} // namespace Tarvo::StageScene::Play
