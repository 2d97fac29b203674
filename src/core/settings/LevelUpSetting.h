#pragma once
// The level-up popup and reward.

#include <cstdint>

namespace Tarvo::Lib {

struct LevelUpSetting {
    bool autoClose = false;
    float autoCloseTi = 3;
    int rewardCoin = 0; // base of the level-up reward (50 only when the record itself is missing)

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("autoClose", s.autoClose), v("autoCloseTi", s.autoCloseTi), v("rewardCoin", s.rewardCoin);
    }
    friend bool operator==(const LevelUpSetting&, const LevelUpSetting&) = default;
};

} // namespace Tarvo::Lib
