#pragma once
// A hit and its coins.

#include <cstdint>

namespace Tarvo::Lib {

struct SpinData1 {
    int hit = 0;
    std::int64_t coin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("hit", s.hit), v("coin", s.coin);
    }
    friend bool operator==(const SpinData1&, const SpinData1&) = default;
};

} // namespace Tarvo::Lib
