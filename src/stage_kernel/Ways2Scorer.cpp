#include "stage_kernel/Ways2Scorer.h"

#include <algorithm>

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

void Ways2Scorer::Build(int reels, const HitSymbols& symbols, const PayTable& pay, Options options) {
    symbols_ = &symbols;
    pay_ = &pay;
    options_ = options;
    reels_ = std::max(reels, 0);
    const std::size_t count = symbols.CheckIdList.size();
    hitListPool_.assign(count, Grid(U(reels_)));
    hitList_.reserve(count);
    checkedIndex_.reserve(count);
}

bool Ways2Scorer::Checked(int id) const {
    return std::find(checkedIndex_.begin(), checkedIndex_.end(), id) != checkedIndex_.end();
}

Ways2Scorer::Grid* Ways2Scorer::NextRecord() {
    if (poolIndex_ >= hitListPool_.size()) return nullptr;
    Grid& rec = hitListPool_[poolIndex_++];
    for (auto& list : rec) list.clear();
    return &rec;
}

void Ways2Scorer::Start() {
    hitList_.clear();
    checkedIndex_.clear();
    poolIndex_ = 0;
}

int Ways2Scorer::Score(const Grid& slots) {
    const HitSymbols& sym = *symbols_;
    Start();
    totalPay_ = 0;
    if (reels_ <= 0 || static_cast<int>(slots.size()) < reels_) return totalPay_;
    for (int cell : slots[0]) {
        if (Checked(cell) || cell == sym.ScatterID || cell == sym.BonusID || pay_->IsWild(cell)) continue;
        checkedIndex_.push_back(cell);
        if (Grid* rec = NextRecord()) Walk(cell, 0, *rec, slots);
    }
    // The wilds lead last, adopting what the symbols above left unwalked.
    for (int cell : slots[0]) {
        if (!pay_->IsWild(cell) || (options_.wildLeadsOnce && Checked(cell))) continue;
        checkedIndex_.push_back(cell);
        if (Grid* rec = NextRecord()) Walk(cell, 0, *rec, slots);
    }
    return totalPay_;
}

int Ways2Scorer::ScoreSymbol(const Grid& slots, int symbolid, int totalPay) {
    Start();
    totalPay_ = totalPay;
    if (reels_ <= 0 || static_cast<int>(slots.size()) < reels_) return totalPay_;
    for (std::size_t row = 0; row < slots[0].size(); ++row)
        if (Grid* rec = NextRecord()) Walk(symbolid, 0, *rec, slots);
    return totalPay_;
}

void Ways2Scorer::Walk(int x, int r, Grid& rec, const Grid& slots) {
    if (r == reels_) {
        Finish(x, reels_, rec, true);
        return;
    }
    const auto& reel = slots[U(r)];
    if (!pay_->IsWild(x)) {
        for (std::size_t k = 0; k < reel.size(); ++k)
            if (reel[k] == x || pay_->IsWild(reel[k])) rec[U(r)].push_back(static_cast<int>(k));
        if (rec[U(r)].empty()) Finish(x, r, rec, false);
        else Walk(x, r + 1, rec, slots);
        return;
    }
    bool ownRun = false;
    for (const int c : reel) {
        if (pay_->IsSpecial(c)) continue;
        if (c == x) {
            // The run's own wild in several rows continues once: each continuation would be the same.
            if (ownRun) continue;
            ownRun = true;
            rec[U(r)].clear();
            for (std::size_t k = 0; k < reel.size(); ++k)
                if (pay_->IsWild(reel[k])) rec[U(r)].push_back(static_cast<int>(k));
            if (!rec[U(r)].empty()) Walk(x, r + 1, rec, slots);
            continue;
        }
        if (pay_->IsWild(c) || Checked(c)) continue;
        checkedIndex_.push_back(c);
        Grid* adopted = NextRecord();
        if (!adopted) continue;
        for (int k = 0; k < r; ++k) (*adopted)[U(k)] = rec[U(k)];
        for (std::size_t k = 0; k < reel.size(); ++k)
            if (reel[k] == c || pay_->IsWild(reel[k])) (*adopted)[U(r)].push_back(static_cast<int>(k));
        Walk(c, r + 1, *adopted, slots);
    }
}

void Ways2Scorer::Finish(int x, int n, Grid& rec, bool everyReel) {
    const int pay = pay_->Pay(x, n);
    if (pay < 1) return;
    const bool sum = everyReel && options_.fullRunWaysAsSum;
    int ways = sum ? 0 : 1;
    if (sum)
        for (int k = 0; k + 1 < n; ++k) ways += static_cast<int>(rec[U(k)].size());
    else
        for (int k = 0; k < n; ++k) ways *= static_cast<int>(rec[U(k)].size());
    totalPay_ = options_.addPays ? totalPay_ + pay * ways : pay * ways;
    hitList_.push_back(&rec);
}

} // namespace Tarvo::StageKernel
