#pragma once
// Reset rule of a first-purchase offer.

#include <cstdint>

namespace Tarvo::Lib {

struct BuyFirstInfo {
    int ResetDay = 0;
    int IsReset = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ResetDay", s.ResetDay), v("IsReset", s.IsReset);
    }
    friend bool operator==(const BuyFirstInfo&, const BuyFirstInfo&) = default;
};

} // namespace Tarvo::Lib
