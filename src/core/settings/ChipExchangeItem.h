/*
 * Pairs a chip number with a coin number; two entries are equal only when both numbers match.
 */
#pragma once
// One chip-to-coin exchange.

#include <cstdint>

namespace Tarvo::Lib {

struct ChipExchangeItem {
    int chip = 0;
    int coin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("chip", s.chip), v("coin", s.coin);
    }
    friend bool operator==(const ChipExchangeItem&, const ChipExchangeItem&) = default;
};

} // namespace Tarvo::Lib
