/*
 * Groups mission items under one stage number. The order of mData counts in equality, so the same
 * items listed differently compare unequal.
 */
#pragma once
// The missions of one stage.

#include <cstdint>
#include <vector>

#include "core/records/mission/MissionItemData.h"

namespace Tarvo::Lib {

struct MissionDataNew {
    int sNo = 0;
    std::vector<MissionItemData> mData;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("mData", s.mData);
    }
    friend bool operator==(const MissionDataNew&, const MissionDataNew&) = default;
};

} // namespace Tarvo::Lib
