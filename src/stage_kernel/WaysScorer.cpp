#include "stage_kernel/WaysScorer.h"

#include <algorithm>

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

void WaysScorer::Build(int reels, const HitSymbols& symbols, const PayTable& pay, Options options) {
    symbols_ = &symbols;
    pay_ = pay;
    options_ = options;
    reels_ = std::max(reels, 0);
    const std::size_t count = symbols.CheckIdList.size();
    hitListPool_.assign(count, Grid(U(reels_)));
    walked_.assign(count, 0);
}

void WaysScorer::Score(const Grid& slots, const WaysHits& hits) {
    const HitSymbols& sym = *symbols_;
    hits.hitList.clear();
    std::fill(hits.payList.begin(), hits.payList.end(), 0);
    std::fill(walked_.begin(), walked_.end(), 0);
    if (static_cast<int>(slots.size()) >= reels_ && reels_ > 0) {
        for (int cell : slots[0]) {
            int g = cell;
            if (options_.byGroups) {
                if (static_cast<unsigned>(cell) >= sym.CheckIdList.size() || sym.CheckIdList[U(cell)].empty()) continue;
                g = sym.CheckIdList[U(cell)].front();
            }
            if (g == sym.ScatterID || g == sym.BonusID || Walked(g) || static_cast<unsigned>(g) >= hitListPool_.size())
                continue;
            MarkWalked(g);
            Grid& rec = hitListPool_[U(g)];
            for (auto& list : rec) list.clear();
            Walk(g, 0, rec, slots, hits);
        }
    }
}

void WaysScorer::ScoreSymbol(const Grid& slots, int symbolId, const WaysHits& hits) {
    const HitSymbols& sym = *symbols_;
    hits.hitList.clear();
    int g = symbolId;
    if (options_.byGroups) {
        if (static_cast<unsigned>(symbolId) >= sym.CheckIdList.size() || sym.CheckIdList[U(symbolId)].empty()) return;
        g = sym.CheckIdList[U(symbolId)].front();
    }
    if (static_cast<unsigned>(g) >= hitListPool_.size() || reels_ <= 0 || static_cast<int>(slots.size()) < reels_)
        return;
    Grid& rec = hitListPool_[U(g)];
    for (std::size_t row = 0; row < slots[0].size(); ++row) {
        for (auto& list : rec) list.clear();
        Walk(g, 0, rec, slots, hits);
    }
}

void WaysScorer::Walk(int x, int r, Grid& rec, const Grid& slots, const WaysHits& hits) {
    if (r == reels_) {
        Finish(x, reels_, rec, hits);
        return;
    }
    const auto& reel = slots[U(r)];
    if (!pay_.IsWild(x)) {
        for (std::size_t k = 0; k < reel.size(); ++k) {
            const int c = reel[k];
            if (Takes(c, x, x)) rec[U(r)].push_back(static_cast<int>(k));
        }
        if (rec[U(r)].empty()) Finish(x, r, rec, hits);
        else Walk(x, r + 1, rec, slots, hits);
        return;
    }
    bool ownRun = false;
    for (std::size_t j = 0; j < reel.size(); ++j) {
        const int c = reel[j];
        if (pay_.IsSpecial(c)) continue;
        if (c == x) {
            // The run's own wild in several rows continues once: each continuation would be the same.
            if (ownRun) continue;
            ownRun = true;
            rec[U(r)].clear();
            for (std::size_t k = 0; k < reel.size(); ++k)
                if (pay_.IsWild(reel[k])) rec[U(r)].push_back(static_cast<int>(k));
            if (!rec[U(r)].empty()) Walk(x, r + 1, rec, slots, hits);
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
            if (Takes(cell, c, x)) adopted[U(r)].push_back(static_cast<int>(k));
        }
        Walk(c, r + 1, adopted, slots, hits);
    }
}

void WaysScorer::Finish(int x, int n, Grid& rec, const WaysHits& hits) {
    const int pay = pay_.Pay(x, n);
    if (pay < 1) return;
    const int counted = options_.waysOverLastReel ? n : n - 1;
    int ways = 1;
    for (int k = 0; k < counted; ++k) ways *= static_cast<int>(rec[U(k)].size());
    hits.payList[U(x)] = pay * ways;
    if (hits.hitList.size() < hitListPool_.size()) hits.hitList.push_back(&rec);
}

void WaysScorer::CheckReverse(const Grid& slots, int symbol, Grid& resultlist, std::vector<int>& payList) const {
    if (resultlist.size() < U(reels_)) resultlist.resize(U(reels_));
    for (auto& list : resultlist) list.clear();
    const int last = reels_ - 1;
    if (last < 0 || U(last) >= slots.size()) return;
    const auto& reel = slots[U(last)];
    for (std::size_t k = 0; k < reel.size(); ++k)
        if (reel[k] == symbol) resultlist[U(last)].push_back(static_cast<int>(k));
    if (!resultlist[U(last)].empty() && symbol >= 0 && U(symbol) < payList.size())
        payList[U(symbol)] = pay_.Pay(symbol, reels_);
}

} // namespace Tarvo::StageKernel
