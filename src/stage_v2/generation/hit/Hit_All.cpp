#include "stage_v2/generation/hit/Hit_All.h"

#include <algorithm>
#include <cstddef>

#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_All::Hit_All(StageSceneData& sd) : HitBase(sd) {}

void Hit_All::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    const std::size_t symbols = CheckIdList.size();
    sData.payList.assign(symbols, 0);
    sData.payListCurrent.assign(symbols, 0);
    scorer_.Build(reels_, *this, PayTableOf(), {});
    oldHitListPool_.assign(symbols, Grid(U(reels_)));
    sData.hitList.reserve(symbols);
    sData.oldHitList.reserve(symbols);
    Register();
}

void Hit_All::CheckReverse(const Grid& slots, int symbol, Grid& resultlist) {
    if (resultlist.size() < U(reels_)) resultlist.resize(U(reels_));
    for (auto& list : resultlist) list.clear();
    const int last = reels_ - 1;
    if (last < 0 || U(last) >= slots.size()) return;
    const auto& reel = slots[U(last)];
    for (std::size_t k = 0; k < reel.size(); ++k)
        if (reel[k] == symbol) resultlist[U(last)].push_back(static_cast<int>(k));
    if (!resultlist[U(last)].empty() && symbol >= 0 && U(symbol) < sData.payList.size())
        sData.payList[U(symbol)] = Pay(symbol, reels_);
}

const Hit_All::Grid* Hit_All::GetHighlightPlaySlot(bool isAll) {
    if (isAll) return &sData.allPlayData;
    return RotateHighlight(false);
}

void Hit_All::OnTrace() {
    sData.SetTotalPay(0);
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

void Hit_All::Trace(const Grid& slots) {
    scorer_.Score(slots, {sData.payList, sData.hitList});
    sData.SetTotalPay(Hit::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_All::Trace(Grid& result, const Grid& slots, int symbolId) {
    for (auto& list : result) list.clear();
    scorer_.ScoreSymbol(slots, symbolId, {sData.payList, sData.hitList});
}

void Hit_All::OnSaveResult() {
    StageSceneData& sd = sData;
    sd.oldHitList.clear();
    for (std::size_t i = 0; i < sd.hitList.size(); ++i) {
        oldHitListPool_[i] = *sd.hitList[i];
        sd.oldHitList.push_back(&oldHitListPool_[i]);
    }
    sd.payListCurrent = sd.payList;
    sd.effectQueue.clear();
    if (sd.allPlayData.size() < U(reels_)) sd.allPlayData.resize(U(reels_));
    for (auto& list : sd.allPlayData) list.clear();
    for (const Grid* copy : sd.oldHitList) {
        sd.effectQueue.push_back(copy);
        for (std::size_t j = 0; j < copy->size() && j < sd.allPlayData.size(); ++j)
            sd.allPlayData[j].insert(sd.allPlayData[j].end(), (*copy)[j].begin(), (*copy)[j].end());
    }
}

} // namespace Tarvo::StageScene_v2::Play
