#pragma once
// Look of a shop entry.

#include <cstdint>

namespace Tarvo::Lib {

struct BuyItemUIInfo {
    int backColor = 0;
    int mark = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("backColor", s.backColor), v("mark", s.mark);
    }
    friend bool operator==(const BuyItemUIInfo&, const BuyItemUIInfo&) = default;
};

} // namespace Tarvo::Lib
