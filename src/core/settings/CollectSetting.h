#pragma once
// The timed coin collect of the lobby.

#include <cstdint>

namespace Tarvo::Lib {

struct CollectSetting {
    float ti = 0;
    int coin = 0;
    float changeTi = 0;
    int totalCnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ti", s.ti), v("coin", s.coin), v("changeTi", s.changeTi), v("totalCnt", s.totalCnt);
    }
    friend bool operator==(const CollectSetting&, const CollectSetting&) = default;
};

} // namespace Tarvo::Lib
