/*
 * Pairs a count with a list of rewards. cnt is stored on its own: nothing here keeps it equal to
 * reward.size().
 */
#pragma once
// One generated gift.

#include <cstdint>
#include <vector>

#include "core/records/reward/RewardData.h"

namespace Tarvo::Lib {

struct DownGiftItem {
    int cnt = 0;
    std::vector<RewardData> reward;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("cnt", s.cnt), v("reward", s.reward);
    }
    friend bool operator==(const DownGiftItem&, const DownGiftItem&) = default;
};

} // namespace Tarvo::Lib
