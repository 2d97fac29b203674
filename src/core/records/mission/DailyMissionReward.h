/*
 * Carries the coin and experience rewards of one weekday beside two lists, stepReward and
 * completeCnt, whose lengths nothing here ties together. A default record has both empty, so check
 * sizes before indexing.
 */
#pragma once
// The rewards of a day's missions.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct DailyMissionReward {
    int dow = 0; // day of week
    int coinReward = 0;
    int expReward = 0;
    std::vector<float> stepReward;
    std::vector<int> completeCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("dow", s.dow), v("coinReward", s.coinReward), v("expReward", s.expReward), v("stepReward", s.stepReward);
        v("completeCnt", s.completeCnt);
    }
    friend bool operator==(const DailyMissionReward&, const DailyMissionReward&) = default;
};

} // namespace Tarvo::Lib
