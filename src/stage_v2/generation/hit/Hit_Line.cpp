#include "stage_v2/generation/hit/Hit_Line.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_Line::Hit_Line(StageSceneData& sd) : HitBase(sd) { Register(); }

void Hit_Line::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = sData.reelCount;
    std::vector<std::vector<int>> lines;
    const auto& visible = sData.jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    for (std::size_t l = 0; l < sData.jsonRule_Line.lineNS.size(); ++l) {
        std::vector<int> rows(U(std::max(reels_, 0)));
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
    scorer_.Build(std::move(lines), reels_, *this, PayTableOf(), {});
    hitListPool_.assign(count, Grid(U(std::max(reels_, 0))));
    oldHitListPool_.assign(count, Grid(U(std::max(reels_, 0))));
}

void Hit_Line::OnTrace() {
    is5ofKind_ = false;
    sData.hitFlag &= ~EnumStageHitState::Es_5ofKind;
    wildpay_ = sData.baseRule && sData.baseRule->symbol.flag.wildPay > 0;
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    if (is5ofKind_) sData.SetHitState(EnumStageHitState::Es_5ofKind);
    CheckFeatures();
    CollectCount();
}

void Hit_Line::Trace(const Grid& slots) {
    if (scorer_.Score(slots, wildpay_, {sData.payList, hitAmountList_})) is5ofKind_ = true;
    sData.SetTotalPay(Hit::LineTotal(sData.payList, sData.betPerLine));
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

void Hit_Line::Trace(Grid& result, const Grid& slots, int symbolId) {
    StageSceneData& sd = sData;
    std::fill(sd.payList.begin(), sd.payList.end(), 0);
    if (static_cast<unsigned>(symbolId) < CheckIdList.size()) checkIds_ = CheckIdList[U(symbolId)];
    else checkIds_.clear();
    Trace(slots);
    if (result.size() < U(reels_)) result.resize(U(reels_));
    for (auto& list : result) list.clear();
    const auto& lines = scorer_.lines();
    for (std::size_t p = 0; p < sd.allPlayLineData.size() && p < lines.size(); ++p) {
        const int line = sd.allPlayLineData[p];
        const int amount = line >= 0 && U(line) < hitAmountList_.size() ? hitAmountList_[U(line)] : 0;
        const auto& rows = lines[p];
        for (int k = 0; k < amount && U(k) < rows.size() && U(k) < result.size(); ++k)
            result[U(k)].push_back(rows[U(k)]);
    }
}

void Hit_Line::Trace(const Grid& slots, int symbolid, Grid& results) { scorer_.Mark(slots, symbolid, results); }

} // namespace Tarvo::StageScene_v2::Play
