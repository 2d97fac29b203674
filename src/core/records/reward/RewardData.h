#pragma once
// One reward: missions, lotto bonus, generated gifts.

#include <cstdint>

namespace Tarvo::Lib {

struct RewardData {
    int ty = 0;
    int amount = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ty", s.ty), v("amount", s.amount);
    }
    friend bool operator==(const RewardData&, const RewardData&) = default;
};

} // namespace Tarvo::Lib
