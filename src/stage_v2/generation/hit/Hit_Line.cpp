#include "stage_v2/generation/hit/Hit_Line.h"

#include <algorithm>
#include <cstddef>

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

Hit_Line::Hit_Line(StageSceneData& sd) : LineEvaluator(sd, {}) {}

const std::vector<int>& Hit_Line::HitLineIndex() const { return sData.allPlayLineData; }

void Hit_Line::Trace(Grid& result, const Grid& slots, int symbolId) {
    StageSceneData& sd = sData;
    std::fill(sd.payList.begin(), sd.payList.end(), 0);
    if (static_cast<unsigned>(symbolId) < CheckIdList.size()) checkIds_ = CheckIdList[U(symbolId)];
    else checkIds_.clear();
    Trace(slots);
    if (result.size() < U(reels_)) result.resize(U(reels_));
    for (auto& list : result) list.clear();
    const auto& lines = scorer_.lines();
    for (std::size_t p = 0; p < sd.allPlayLineData.size() && p < lines.size(); ++p) {
        const int line = sd.allPlayLineData[p];
        const int amount = line >= 0 && U(line) < hitAmountList_.size() ? hitAmountList_[U(line)] : 0;
        const auto& rows = lines[p];
        for (int k = 0; k < amount && U(k) < rows.size() && U(k) < result.size(); ++k)
            result[U(k)].push_back(rows[U(k)]);
    }
}

} // namespace Tarvo::StageScene_v2::Play
