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
    hitListPool_.assign(symbols, Grid(U(reels_)));
    oldHitListPool_.assign(symbols, Grid(U(reels_)));
    hitList_.reserve(symbols);
    oldHitList_.reserve(symbols);
    checkedIndex_.reserve(symbols);
    highlightAllList_.assign(U(reels_), {});
    Register();
}

void HitAll2::OnTrace() {
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

bool HitAll2::Checked(int id) const {
    return std::find(checkedIndex_.begin(), checkedIndex_.end(), id) != checkedIndex_.end();
}

HitAll2::Grid* HitAll2::NextRecord() {
    if (poolIndex_ >= hitListPool_.size()) return nullptr;
    Grid& rec = hitListPool_[poolIndex_++];
    for (auto& list : rec) list.clear();
    return &rec;
}

void HitAll2::Trace(const Grid& slots) {
    hitList_.clear();
    sData.SetTotalPay(0);
    checkedIndex_.clear();
    poolIndex_ = 0;
    if (reels_ <= 0 || static_cast<int>(slots.size()) < reels_) return;
    for (int cell : slots[0]) {
        if (Checked(cell) || cell == ScatterID || cell == BonusID || IsWild(cell)) continue;
        checkedIndex_.push_back(cell);
        if (Grid* rec = NextRecord()) Walk(cell, 0, *rec, slots);
    }
    // The wilds lead last, adopting what the symbols above left unwalked; each wild leads once.
    for (int cell : slots[0]) {
        if (!IsWild(cell) || Checked(cell)) continue;
        checkedIndex_.push_back(cell);
        if (Grid* rec = NextRecord()) Walk(cell, 0, *rec, slots);
    }
}

void HitAll2::Trace(Grid& result, const Grid& slots, int symbolid) {
    (void)result;
    hitList_.clear();
    checkedIndex_.clear();
    poolIndex_ = 0;
    if (reels_ <= 0 || static_cast<int>(slots.size()) < reels_) return;
    for (std::size_t row = 0; row < slots[0].size(); ++row)
        if (Grid* rec = NextRecord()) Walk(symbolid, 0, *rec, slots);
}

void HitAll2::Walk(int x, int r, Grid& rec, const Grid& slots) {
    if (r == reels_) {
        Finish(x, reels_, rec, true);
        return;
    }
    const auto& reel = slots[U(r)];
    if (!IsWild(x)) {
        for (std::size_t k = 0; k < reel.size(); ++k)
            if (reel[k] == x || IsWild(reel[k])) rec[U(r)].push_back(static_cast<int>(k));
        if (rec[U(r)].empty()) Finish(x, r, rec, false);
        else Walk(x, r + 1, rec, slots);
        return;
    }
    bool ownRun = false;
    for (const int c : reel) {
        if (IsSpecial(c)) continue;
        if (c == x) {
            // The run's own wild in several rows continues once: each continuation would be the same.
            if (ownRun) continue;
            ownRun = true;
            rec[U(r)].clear();
            for (std::size_t k = 0; k < reel.size(); ++k)
                if (IsWild(reel[k])) rec[U(r)].push_back(static_cast<int>(k));
            if (!rec[U(r)].empty()) Walk(x, r + 1, rec, slots);
            continue;
        }
        if (IsWild(c) || Checked(c)) continue;
        checkedIndex_.push_back(c);
        Grid* adopted = NextRecord();
        if (!adopted) continue;
        for (int k = 0; k < r; ++k) (*adopted)[U(k)] = rec[U(k)];
        for (std::size_t k = 0; k < reel.size(); ++k)
            if (reel[k] == c || IsWild(reel[k])) (*adopted)[U(r)].push_back(static_cast<int>(k));
        Walk(c, r + 1, *adopted, slots);
    }
}

void HitAll2::Finish(int x, int n, Grid& rec, bool everyReel) {
    const int pay = Pay(x, n);
    if (pay < 1) return;
    int ways = everyReel ? 0 : 1;
    if (everyReel)
        for (int k = 0; k + 1 < n; ++k) ways += static_cast<int>(rec[U(k)].size());
    else
        for (int k = 0; k < n; ++k) ways *= static_cast<int>(rec[U(k)].size());
    sData.SetTotalPay(pay * ways);
    hitList_.push_back(&rec);
}

void HitAll2::OnSaveResult() {
    oldHitList_.clear();
    sData.effectQueue.clear();
    for (auto& list : highlightAllList_) list.clear();
    for (std::size_t i = 0; i < hitList_.size() && i < oldHitListPool_.size(); ++i) {
        oldHitListPool_[i] = *hitList_[i];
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
