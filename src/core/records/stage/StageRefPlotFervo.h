/*
 * Groups the plot numbers of the feature stages with an optional nested bonus record, which Fields
 * passes on as one value.
 */
#pragma once
// Plot tuning of the feature stages.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/records/stage/StageRefPlotFervoBonus.h"

namespace Tarvo::Lib {

struct StageRefPlotFervo {
    std::vector<int> nTbm;
    std::vector<std::vector<int>> nWinSelTable;
    int nWinResult = 0;
    int nRtCnt = 0;
    std::vector<int> nWSelCnt;
    // No value differs from a present record with an empty aSelCnt: the two compare unequal, and
    // readers must test before dereferencing.
    std::optional<StageRefPlotFervoBonus> nBonus;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("nTbm", s.nTbm), v("nWinSelTable", s.nWinSelTable), v("nWinResult", s.nWinResult), v("nRtCnt", s.nRtCnt);
        v("nWSelCnt", s.nWSelCnt), v("nBonus", s.nBonus);
    }
    friend bool operator==(const StageRefPlotFervo&, const StageRefPlotFervo&) = default;
};

} // namespace Tarvo::Lib
