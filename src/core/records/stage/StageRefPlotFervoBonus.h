#pragma once
// Bonus pick counts of the feature plots.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct StageRefPlotFervoBonus {
    std::vector<int> aSelCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("aSelCnt", s.aSelCnt);
    }
    friend bool operator==(const StageRefPlotFervoBonus&, const StageRefPlotFervoBonus&) = default;
};

} // namespace Tarvo::Lib
