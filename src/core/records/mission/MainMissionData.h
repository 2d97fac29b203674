/*
 * Nests the list of steps beside the mission's own counters. stepData starts empty, so a default
 * record has no entry to index although step is already 0.
 */
#pragma once
// The main mission and its steps.

#include <cstdint>
#include <vector>

#include "core/records/mission/StepData.h"

namespace Tarvo::Lib {

struct MainMissionData {
    int mId = 0;
    int step = 0;
    int cnt = 0;
    std::vector<StepData> stepData;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("mId", s.mId), v("step", s.step), v("cnt", s.cnt), v("stepData", s.stepData);
    }
    friend bool operator==(const MainMissionData&, const MainMissionData&) = default;
};

} // namespace Tarvo::Lib
