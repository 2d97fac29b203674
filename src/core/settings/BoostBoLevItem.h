/*
 * Holds a lev and cnt pair of integers, visited by name through Fields and compared member by
 * member.
 */
#pragma once
// One entry of BoostStageInPopupSetting.

#include <cstdint>

namespace Tarvo::Lib {

struct BoostBoLevItem {
    int lev = 0;
    int cnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("lev", s.lev), v("cnt", s.cnt);
    }
    friend bool operator==(const BoostBoLevItem&, const BoostBoLevItem&) = default;
};

} // namespace Tarvo::Lib
