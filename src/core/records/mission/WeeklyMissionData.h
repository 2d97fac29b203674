#pragma once
// The missions of one day of the week (game data "mission").

#include <cstdint>
#include <optional>
#include <vector>

#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionDataNew.h"

namespace Tarvo::Lib {

struct WeeklyMissionData {
    std::optional<DailyMissionReward> info;
    std::vector<MissionDataNew> val;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("info", s.info), v("val", s.val);
    }
    friend bool operator==(const WeeklyMissionData&, const WeeklyMissionData&) = default;
};

} // namespace Tarvo::Lib
