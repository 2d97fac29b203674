/*
 * Keeps a list of StageListData records and gives it to a visitor as "stages"; two groups are
 * equal only when their stages match in order.
 */
#pragma once
// A group of stages.

#include <cstdint>
#include <vector>

#include "core/records/stage/StageListData.h"

namespace Tarvo::Lib {

struct StageGroupData {
    std::vector<StageListData> stages;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("stages", s.stages);
    }
    friend bool operator==(const StageGroupData&, const StageGroupData&) = default;
};

} // namespace Tarvo::Lib
