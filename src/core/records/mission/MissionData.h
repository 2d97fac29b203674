/*
 * Keeps a mission's counters with a reward that may be absent. An absent reward is not a zero one:
 * an empty reward and a RewardData of 0, 0 compare unequal.
 */
#pragma once
// A mission of the older mission lists.

#include <cstdint>
#include <optional>

#include "core/records/reward/RewardData.h"

namespace Tarvo::Lib {

struct MissionData {
    int mId = 0;
    int step = 0;
    int cnt = 0;
    int max = 0;
    std::optional<RewardData> reward;
    int exp = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("mId", s.mId), v("step", s.step), v("cnt", s.cnt), v("max", s.max), v("reward", s.reward), v("exp", s.exp);
    }
    friend bool operator==(const MissionData&, const MissionData&) = default;
};

} // namespace Tarvo::Lib
