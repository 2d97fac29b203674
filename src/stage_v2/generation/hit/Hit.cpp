/*
 * Turns the hit window into an evaluation grid and finds where given symbols stand in a grid.
 * SetResultHitArray fills the stage data's grid, and the other checks read whatever grid the
 * caller passes, so it must run first when they are to see the current window. No state is kept
 * here: findings go into the caller's lists, and counting and line totals are handed to
 * StageKernel.
 */
#include "stage_v2/generation/hit/Hit.h"

#include <algorithm>
#include <cstddef>

#include "stage_kernel/Scoring.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {

// An unknown symbol or an entry beyond the row pays 0, which the callers treat as no hit, so they
// need no range checks of their own.
int PayAt(const PayRule& payrule, int id, int k) {
    if (id < 0 || static_cast<std::size_t>(id) >= payrule.symbol.size()) return 0;
    const auto& row = payrule.symbol[static_cast<std::size_t>(id)];
    return k >= 0 && k < row.Count() ? row.Item(k) : 0;
}

// Reel 0 decides which rows are tried, and c is the reel where the run stops. With five reels and
// matches on 0 to 2 only, c is 3: pay entry 4 is read and the row is listed on reels 0 to 2. With
// 0 to 3 matching, c is 4, entry 5 is read and reels 0 to 3 are listed.
template <class Match>
void Horizontal(Hit::Grid& resultslots, std::vector<int>* results, const Hit::Grid& resultSymbols,
                const PayRule& payrule, int payId, Match match) {
    // Cleared before the empty-grid return, so old hits never survive a call. The output must not
    // be the same object as the input grid, or this would wipe the symbols.
    for (auto& list : resultslots) list.clear();
    if (results) results->clear();
    const auto reels = static_cast<int>(resultSymbols.size());
    if (reels == 0) return;
    if (resultslots.size() < resultSymbols.size()) resultslots.resize(resultSymbols.size());
    const auto& first = resultSymbols[0];
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!match(first[i])) continue;
        // Reel 0 has matched already, so the walk starts at 1; the minimum keeps c at 0 for a
        // single reel.
        int c = std::min(1, reels - 1);
        while (c < reels - 1) {
            const auto& cells = resultSymbols[static_cast<std::size_t>(c)];
            // A reel with fewer rows ends the run in the same way as a symbol that does not match.
            if (i >= cells.size() || !match(cells[i])) break;
            ++c;
        }
        if (PayAt(payrule, payId, c + 1) < 1) continue;
        for (int r = 0; r < c; ++r) resultslots[static_cast<std::size_t>(r)].push_back(static_cast<int>(i));
        if (results) results->push_back(static_cast<int>(i));
    }
}

bool In(const std::vector<int>& ids, int cell) { return std::find(ids.begin(), ids.end(), cell) != ids.end(); }

} // namespace

void Hit::CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid) {
    Horizontal(resultslots, nullptr, resultSymbols, payrule, symbolid, [symbolid](int c) { return c == symbolid; });
}

void Hit::CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule,
                             const std::vector<int>& symbolids) {
    // An empty id list gives pay row -1, which pays 0, so nothing is listed.
    Horizontal(resultslots, nullptr, resultSymbols, payrule, symbolids.empty() ? -1 : symbolids.front(),
               [&symbolids](int c) { return In(symbolids, c); });
}

void Hit::CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                             const PayRule& payrule, int symbolid) {
    Horizontal(resultslots, &results, resultSymbols, payrule, symbolid, [symbolid](int c) { return c == symbolid; });
}

void Hit::CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                             const PayRule& payrule, const std::vector<int>& symbolids) {
    Horizontal(resultslots, &results, resultSymbols, payrule, symbolids.empty() ? -1 : symbolids.front(),
               [&symbolids](int c) { return In(symbolids, c); });
}

// Here rows need not line up; it is enough that the symbol stands somewhere on each reel in turn.
void Hit::CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const PayRule& payrule, int symbolid) {
    for (auto& list : resultslots) list.clear();
    if (resultslots.size() < resultSymbols.size()) resultslots.resize(resultSymbols.size());
    int walked = 0;
    for (std::size_t r = 0; r < resultSymbols.size(); ++r) {
        // Counted before the reel is searched, so the reel that breaks the sequence is included:
        // symbols on reels 0 to 2 but not on 3 give 4, and pay entry 4 decides.
        ++walked;
        const auto& cells = resultSymbols[r];
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (cells[k] == symbolid) resultslots[r].push_back(static_cast<int>(k));
        if (resultslots[r].empty()) break;
    }
    if (PayAt(payrule, symbolid, walked) < 1)
        for (auto& list : resultslots) list.clear();
}

// Copies the visible cells in reverse order. With 5 cells, 1 hidden at the bottom and 3 rows, last
// is 3, and rows 0, 1, 2 take cells 3, 2, 1. Without a base rule the previous grid stays.
void Hit::SetResultHitArray(StageSceneData& sd) {
    if (!sd.baseRule) return;
    const auto& reel = sd.baseRule->reel;
    const auto& hit = sd.pReelFirstHit;
    if (sd.pResultSymbol.size() < hit.size()) sd.pResultSymbol.resize(hit.size());
    for (std::size_t r = 0; r < hit.size() && r < reel.stripSlotCnt.size(); ++r) {
        const int n = reel.stripSlotCnt[r];
        if (n <= 0) continue;
        auto& out = sd.pResultSymbol[r];
        if (out.size() != static_cast<std::size_t>(n)) out.resize(static_cast<std::size_t>(n));
        // The size is made signed before subtracting, so an empty reel gives a negative index, and
        // its rows read -1, instead of wrapping round.
        const int last = static_cast<int>(hit[r].size()) - 1 - reel.bottom;
        for (int j = 0; j < n; ++j) {
            const int k = last - j;
            // A window shorter than its visible rows reads as empty cells rather than past its ends.
            out[static_cast<std::size_t>(j)] = k >= 0 && k < static_cast<int>(hit[r].size())
                                                   ? hit[r][static_cast<std::size_t>(k)]
                                                   : -1;
        }
    }
}

// Only the reel count is taken from the stage data; the grid to search is the caller's.
void Hit::CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols, int symbolid, int top,
                        int bottom) {
    StageKernel::CheckHitCount(results, resultSymbols, sd.reelCount, symbolid, top, bottom);
}

void Hit::CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols,
                        const std::vector<int>& symbolids, int top, int bottom) {
    StageKernel::CheckHitCount(results, resultSymbols, sd.reelCount, symbolids, top, bottom);
}

int Hit::LineTotal(const std::vector<int>& payList, float betPerLine) {
    return StageKernel::LineTotal(payList, betPerLine);
}

} // namespace Tarvo::StageScene_v2::Play
