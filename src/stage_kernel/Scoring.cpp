#include "stage_kernel/Scoring.h"

#include <cmath>

#include <algorithm>
#include <cstddef>

#include "core/util/UtilNumber.h"

namespace Tarvo::StageKernel {

namespace {

template <class Match>
void Count(Grid& results, const Grid& resultSymbols, int reelCount, int top, int bottom, Match match) {
    for (auto& list : results) list.clear();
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
        for (int entry : payList) total += betPerLine * static_cast<float>(entry);
    }
    return Lib::UtilNumber::TruncToInt(total);
}

} // namespace Tarvo::StageKernel
