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
    hitListPool_.assign(symbols, Grid(U(reels_)));
    oldHitListPool_.assign(symbols, Grid(U(reels_)));
    walked_.assign(symbols, 0);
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
    sData.hitList.clear();
    std::fill(sData.payList.begin(), sData.payList.end(), 0);
    std::fill(walked_.begin(), walked_.end(), 0);
    if (static_cast<int>(slots.size()) >= reels_ && reels_ > 0) {
        for (int cell : slots[0]) {
            if (static_cast<unsigned>(cell) >= CheckIdList.size() || CheckIdList[U(cell)].empty()) continue;
            const int g = CheckIdList[U(cell)].front();
            if (g == ScatterID || g == BonusID || Walked(g) || static_cast<unsigned>(g) >= hitListPool_.size())
                continue;
            MarkWalked(g);
            Grid& rec = hitListPool_[U(g)];
            for (auto& list : rec) list.clear();
            Walk(g, 0, rec, slots);
        }
    }
    sData.SetTotalPay(Hit::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_All::Trace(Grid& result, const Grid& slots, int symbolId) {
    sData.hitList.clear();
    for (auto& list : result) list.clear();
    if (static_cast<unsigned>(symbolId) >= CheckIdList.size() || CheckIdList[U(symbolId)].empty()) return;
    const int g = CheckIdList[U(symbolId)].front();
    if (static_cast<unsigned>(g) >= hitListPool_.size() || reels_ <= 0 || static_cast<int>(slots.size()) < reels_)
        return;
    Grid& rec = hitListPool_[U(g)];
    for (std::size_t row = 0; row < slots[0].size(); ++row) {
        for (auto& list : rec) list.clear();
        Walk(g, 0, rec, slots);
    }
}

void Hit_All::Walk(int x, int r, Grid& rec, const Grid& slots) {
    if (r == reels_) {
        Finish(x, reels_, rec);
        return;
    }
    const auto& reel = slots[U(r)];
    if (!IsWild(x)) {
        for (std::size_t k = 0; k < reel.size(); ++k) {
            const int c = reel[k];
            if (c == x || Matches(c, x) || IsWild(c)) rec[U(r)].push_back(static_cast<int>(k));
        }
        if (rec[U(r)].empty()) Finish(x, r, rec);
        else Walk(x, r + 1, rec, slots);
        return;
    }
    bool ownRun = false;
    for (std::size_t j = 0; j < reel.size(); ++j) {
        const int c = reel[j];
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
        if (Walked(c) || static_cast<unsigned>(c) >= hitListPool_.size()) continue;
        MarkWalked(c);
        // The adopted symbol's record starts from the wild run's reels before this one.
        Grid& adopted = hitListPool_[U(c)];
        for (int k = 0; k < reels_; ++k) {
            if (k < r) adopted[U(k)] = rec[U(k)];
            else adopted[U(k)].clear();
        }
        for (std::size_t k = 0; k < reel.size(); ++k) {
            const int cell = reel[k];
            if (cell == c || Matches(cell, x) || IsWild(cell)) adopted[U(r)].push_back(static_cast<int>(k));
        }
        Walk(c, r + 1, adopted, slots);
    }
}

void Hit_All::Finish(int x, int n, Grid& rec) {
    const int pay = Pay(x, n);
    if (pay < 1) return;
    int ways = 1;
    for (int k = 0; k < n; ++k) ways *= static_cast<int>(rec[U(k)].size());
    sData.payList[U(x)] = pay * ways;
    if (sData.hitList.size() < hitListPool_.size()) sData.hitList.push_back(&rec);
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
