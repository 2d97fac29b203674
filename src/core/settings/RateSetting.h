#pragma once
// When the rate-us prompt opens and what it pays.

#include <cstdint>

namespace Tarvo::Lib {

struct RateSetting {
    int reward = 0;
    int minSpin = 0;
    int minDay = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("reward", s.reward), v("minSpin", s.minSpin), v("minDay", s.minDay);
    }
    friend bool operator==(const RateSetting&, const RateSetting&) = default;
};

} // namespace Tarvo::Lib
