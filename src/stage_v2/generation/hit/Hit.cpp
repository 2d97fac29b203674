#include "stage_v2/generation/hit/Hit.h"

#include <algorithm>
#include <cstddef>

#include "core/util/UtilNumber.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {

template <class Match>
void Count(const StageSceneData& sd, Hit::Grid& results, const Hit::Grid& resultSymbols, int top, int bottom,
           Match match) {
    for (auto& list : results) list.clear();
    const auto reels = static_cast<std::size_t>(std::max(sd.reelCount, 0));
    if (results.size() < reels) results.resize(reels);
    for (std::size_t r = 0; r < reels && r < resultSymbols.size(); ++r) {
        const auto& cells = resultSymbols[r];
        const int end = static_cast<int>(cells.size()) - bottom;
        for (int k = std::max(top, 0); k < end; ++k)
            if (match(cells[static_cast<std::size_t>(k)])) results[r].push_back(k - top);
    }
}

} // namespace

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

void Hit::CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols, int symbolid, int top,
                        int bottom) {
    Count(sd, results, resultSymbols, top, bottom, [symbolid](int cell) { return cell == symbolid; });
}

void Hit::CheckHitCount(const StageSceneData& sd, Grid& results, const Grid& resultSymbols,
                        const std::vector<int>& symbolids, int top, int bottom) {
    Count(sd, results, resultSymbols, top, bottom,
          [&symbolids](int cell) { return std::find(symbolids.begin(), symbolids.end(), cell) != symbolids.end(); });
}

int Hit::LineTotal(const std::vector<int>& payList, float betPerLine) {
    float total = 0;
    for (int entry : payList) total += betPerLine * static_cast<float>(entry);
    return Lib::UtilNumber::TruncToInt(total);
}

} // namespace Tarvo::StageScene_v2::Play
