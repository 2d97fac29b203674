/*
 * Turns drawn reel windows into lists of row numbers, and pay lists into coins, with free
 * functions that keep no state between calls. Results go into grids the caller owns: outer grids
 * are grown when too short and never shrunk, so one grid can serve pass after pass. The overloads
 * for runs and for counts only choose how a cell matches and which pay row applies; two file-local
 * templates do the walking. Input and output must be different grids, since output is written
 * before the input has been fully read.
 */
#include "stage_kernel/Scoring.h"

#include <cmath>

#include <algorithm>
#include <cstddef>

#include "core/util/UtilNumber.h"

namespace Tarvo::StageKernel {

namespace {

// An id or count outside the table pays 0, so callers can pass -1 or a run longer than the row
// without checking first.
int PayAt(const std::vector<Lib::IntArray2D>& payRows, int id, int k) {
    if (id < 0 || static_cast<std::size_t>(id) >= payRows.size()) return 0;
    const auto& row = payRows[static_cast<std::size_t>(id)];
    return k >= 0 && k < row.Count() ? row.Item(k) : 0;
}

// With five reels and a row matching on reels 0 to 2 but not 3, c stops at 3: entry 4 of the pay
// row decides, and the row is listed on reels 0, 1 and 2. A match on reel 3 as well gives c = 4
// and entry 5, whatever reel 4 holds.
template <class Match>
void Horizontal(Grid& resultslots, std::vector<int>* results, const Grid& resultSymbols,
                const std::vector<Lib::IntArray2D>& payRows, int payId, Match match) {
    for (auto& list : resultslots) list.clear();
    if (results) results->clear();
    const auto reels = static_cast<int>(resultSymbols.size());
    if (reels == 0) return;
    if (resultslots.size() < resultSymbols.size()) resultslots.resize(resultSymbols.size());
    const auto& first = resultSymbols[0];
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!match(first[i])) continue;
        // Reel 0 has already matched, so the walk starts at reel 1; a single reel gives c = 0,
        // where entry 1 decides and no reel lists the row.
        int c = std::min(1, reels - 1);
        while (c < reels - 1) {
            const auto& cells = resultSymbols[static_cast<std::size_t>(c)];
            // A reel too short to have this row ends the run just as a different symbol does.
            if (i >= cells.size() || !match(cells[i])) break;
            ++c;
        }
        if (PayAt(payRows, payId, c + 1) < 1) continue;
        for (int r = 0; r < c; ++r) resultslots[static_cast<std::size_t>(r)].push_back(static_cast<int>(i));
        if (results) results->push_back(static_cast<int>(i));
    }
}

bool In(const std::vector<int>& ids, int cell) { return std::find(ids.begin(), ids.end(), cell) != ids.end(); }

} // namespace

void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const std::vector<Lib::IntArray2D>& payRows,
                        int symbolid) {
    Horizontal(resultslots, nullptr, resultSymbols, payRows, symbolid, [symbolid](int c) { return c == symbolid; });
}

void CheckHitHorizontal(Grid& resultslots, const Grid& resultSymbols, const std::vector<Lib::IntArray2D>& payRows,
                        const std::vector<int>& symbolids) {
    // An empty id list has no front to read; -1 stands in for it and pays 0.
    Horizontal(resultslots, nullptr, resultSymbols, payRows, symbolids.empty() ? -1 : symbolids.front(),
               [&symbolids](int c) { return In(symbolids, c); });
}

void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                        const std::vector<Lib::IntArray2D>& payRows, int symbolid) {
    Horizontal(resultslots, &results, resultSymbols, payRows, symbolid, [symbolid](int c) { return c == symbolid; });
}

void CheckHitHorizontal(Grid& resultslots, std::vector<int>& results, const Grid& resultSymbols,
                        const std::vector<Lib::IntArray2D>& payRows, const std::vector<int>& symbolids) {
    Horizontal(resultslots, &results, resultSymbols, payRows, symbolids.empty() ? -1 : symbolids.front(),
               [&symbolids](int c) { return In(symbolids, c); });
}

void CheckHitSequence(Grid& resultslots, const Grid& resultSymbols, const std::vector<Lib::IntArray2D>& payRows,
                      int symbolid) {
    for (auto& list : resultslots) list.clear();
    if (resultslots.size() < resultSymbols.size()) resultslots.resize(resultSymbols.size());
    int walked = 0;
    for (std::size_t r = 0; r < resultSymbols.size(); ++r) {
        // Counted before the reel is searched, so the reel that ends the walk is included: a
        // symbol on reels 0 and 1 but not 2 gives 3.
        ++walked;
        const auto& cells = resultSymbols[r];
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (cells[k] == symbolid) resultslots[r].push_back(static_cast<int>(k));
        if (resultslots[r].empty()) break;
    }
    if (PayAt(payRows, symbolid, walked) < 1)
        for (auto& list : resultslots) list.clear();
}

// With five cells, bottom 1 and three visible rows, last is 3 and rows 0, 1, 2 take cells 3, 2, 1.
// Reels beyond the shorter of the two inputs keep their old contents.
void SetResultHitArray(Grid& pResultSymbol, const Grid& pReelFirstHit, const std::vector<int>& stripSlotCnt,
                       int bottom) {
    const auto& hit = pReelFirstHit;
    if (pResultSymbol.size() < hit.size()) pResultSymbol.resize(hit.size());
    const std::size_t reels = std::min(hit.size(), stripSlotCnt.size());
    const int* rows = stripSlotCnt.data();
    std::vector<int>* results = pResultSymbol.data();
    for (std::size_t r = 0; r < reels; ++r) {
        const int n = rows[r];
        if (n <= 0) continue;
        auto& out = results[r];
        if (out.size() != static_cast<std::size_t>(n)) out.resize(static_cast<std::size_t>(n));
        const int* from = hit[r].data();
        const int size = static_cast<int>(hit[r].size());
        int* to = out.data();
        const int last = size - 1 - bottom;
        // Both ends are checked: a negative bottom would put last past the window, and too many
        // rows would run below cell 0.
        if (last < size && last - n + 1 >= 0) {
            // The whole window holds the visible rows (the rule): no cell to check, and a reel of a
            // few rows copied without a loop.
            const int* at = from + last;
            switch (n) {
            case 4: to[3] = at[-3]; [[fallthrough]];
            case 3: to[2] = at[-2]; [[fallthrough]];
            case 2: to[1] = at[-1]; [[fallthrough]];
            case 1: to[0] = at[0]; break;
            default:
                for (int j = 0; j < n; ++j) to[j] = at[-j];
            }
            continue;
        }
        // Three cells, bottom 1 and three rows give last = 1: the rows read cell 1, cell 0, then
        // -1.
        for (int j = 0; j < n; ++j) {
            const int k = last - j;
            // A window shorter than its visible rows reads as empty cells rather than past its ends.
            to[j] = k >= 0 && k < size ? from[k] : -1;
        }
    }
}

namespace {

template <class Match>
void Count(Grid& results, const Grid& resultSymbols, int reelCount, int top, int bottom, Match match) {
    for (auto& list : results) list.clear();
    // A negative count must become 0 before the cast, or it would turn into a huge size.
    const auto reels = static_cast<std::size_t>(std::max(reelCount, 0));
    if (results.size() < reels) results.resize(reels);
    for (std::size_t r = 0; r < reels && r < resultSymbols.size(); ++r) {
        const auto& cells = resultSymbols[r];
        const int end = static_cast<int>(cells.size()) - bottom;
        for (int k = std::max(top, 0); k < end; ++k)
            if (match(cells[static_cast<std::size_t>(k)])) results[r].push_back(k - top);
    }
}

} // namespace

void CheckHitCount(Grid& results, const Grid& resultSymbols, int reelCount, int symbolid, int top, int bottom) {
    Count(results, resultSymbols, reelCount, top, bottom, [symbolid](int cell) { return cell == symbolid; });
}

// An empty id list matches no cell, and a repeated id still lists a cell once.
void CheckHitCount(Grid& results, const Grid& resultSymbols, int reelCount, const std::vector<int>& symbolids, int top,
                   int bottom) {
    Count(results, resultSymbols, reelCount, top, bottom,
          [&symbolids](int cell) { return std::find(symbolids.begin(), symbolids.end(), cell) != symbolids.end(); });
}

int LineTotal(const std::vector<int>& payList, float betPerLine) {
    float total = 0;
    if (std::isfinite(betPerLine)) {
        // A line that pays nothing adds a zero, which leaves the sum (never -0: it starts at +0) as it
        // is; most lines pay nothing, so the serial sum runs over the paying ones only.
        for (int entry : payList)
            if (entry != 0) total += betPerLine * static_cast<float>(entry);
    } else {
        // An infinite or NaN bet times zero is NaN, so zero entries can't be skipped here without
        // changing the sum.
        for (int entry : payList) total += betPerLine * static_cast<float>(entry);
    }
    // Fractions are dropped once, after summing: entries 3 and 3 at 0.5 give 3, where truncating
    // each line would give 2.
    return Lib::UtilNumber::TruncToInt(total);
}

} // namespace Tarvo::StageKernel
