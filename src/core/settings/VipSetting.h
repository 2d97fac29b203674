#pragma once
// VIP levels and their daily rewards.

#include <cstdint>
#include <vector>

#include "core/records/user/VIPData.h"

namespace Tarvo::Lib {

struct VipSetting {
    std::vector<int> exp; // VIP level thresholds
    int dailyPoint = 0;
    std::vector<VIPData> reward;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("exp", s.exp), v("dailyPoint", s.dailyPoint), v("reward", s.reward);
    }
    // The game data wraps both tables unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.exp), f.Unchecked(s.reward);
    }
    friend bool operator==(const VipSetting&, const VipSetting&) = default;
};

} // namespace Tarvo::Lib
