/*
 * Keeps two integers, both zero until set, which Fields offers to a visitor under their member
 * names.
 */
#pragma once
// The buy-now offer.

#include <cstdint>

namespace Tarvo::Lib {

struct BuyNowSetting {
    int day = 0;
    int buyCashCnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("day", s.day), v("buyCashCnt", s.buyCashCnt);
    }
    friend bool operator==(const BuyNowSetting&, const BuyNowSetting&) = default;
};

} // namespace Tarvo::Lib
