#pragma once
// The arithmetic the in-app server and the missions share: experience roll-over, and one mission's step
// counters packed into one number, a base-100 digit pair per step with step 0 the most significant.

#include "core/json/RecordMap.h"

#include <cstdint>

namespace Tarvo::Lib {

class UtilNet {
public:
    // exp += addexp; at nexp or more the level rises by one and nexp is taken off. One level per call.
    static void AddExp(int& level, std::int64_t& exp, int addexp, std::int64_t nexp);

    // The most steps one packed number holds.
    static constexpr int kMaxMissionSteps = 9;

    // The counter of step `index` of a mission with `maxlen` steps; an index at or past maxlen reads the
    // last step. A mission of more than nine steps, or a negative step, is reported and reads 0.
    [[nodiscard]] static std::int64_t GetMission(std::int64_t set, int maxlen, int index);
    // midict[sno] += add at the step. The entry must exist (callers add it with 0 first); a missing one is
    // reported and nothing changes. A counter past 99 carries into the step before it. A mission of more
    // than nine steps, or a negative step, is reported and changes nothing.
    static void SetMission(RecordMap<int, std::int64_t>& midict, int sno, int maxlen, int index, int add);
    static void SetMission(std::int64_t& set, int maxlen, int index, int add);

    // 100^(maxlen - 1 - index) as an exact integer; 1 for a step at or past the last (wraps past nine pairs).
    [[nodiscard]] static std::int64_t StepWeight(int maxlen, int index);
};

} // namespace Tarvo::Lib
