/*
 * Build only stores pointers, which Score dereferences, so Build must run first; Score then
 * measures each line's run, looks up its pay and records a hit or a failed lookup.
 */
#include "stage_kernel/OneSlotScorer.h"

#include <algorithm>
#include <cstddef>

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

void OneSlotScorer::Build(const Grid& lines, const HitSymbols& symbols, const PayTable& pay) {
    lines_ = &lines;
    symbols_ = &symbols;
    pay_ = &pay;
    failures_.clear();
}

const std::vector<OneSlotScorer::PayLookupFailure>& OneSlotScorer::Score(const Grid& slots, const ClassicHits& hits) {
    const auto& groups = symbols_->CheckIdList;
    failures_.clear();
    std::fill(hits.payList.begin(), hits.payList.end(), 0);
    auto cellOf = [&slots](int reel) {
        // A missing or empty reel reads as -1, which the unsigned cast below keeps out of the
        // groups, so a line starting there fails its lookup with symbol -1.
        return reel >= 0 && U(reel) < slots.size() && !slots[U(reel)].empty() ? slots[U(reel)][0] : -1;
    };
    const Grid& lines = *lines_;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& reels = lines[l];
        if (reels.empty()) continue;
        int s = cellOf(reels[0]);
        // The first cell matches itself, so n ends at 1 or more: cells 5, 5, 7 give 2.
        int n = 0;
        while (U(n) < reels.size() && cellOf(reels[U(n)]) == s) ++n;
        if (!pay_->HasPayRow(s)) {
            const bool grouped = static_cast<unsigned>(s) < groups.size() && !groups[U(s)].empty();
            s = grouped ? groups[U(s)].front() : s;
        }
        // A row too short for the run is as much a failed lookup as a missing row.
        if (!pay_->HasPayEntry(s, n)) {
            failures_.push_back({n, static_cast<int>(l), s});
            continue;
        }
        // An entry that pays 0 is neither a hit nor a failure.
        const int pay = pay_->Pay(s, n);
        if (pay >= 1) {
            hits.payList[l] = pay;
            hits.hitLineIndex.push_back(static_cast<int>(l));
            hits.hitLineAmount.push_back(n);
        }
    }
    return failures_;
}

} // namespace Tarvo::StageKernel
