#pragma once
// The daily rewards of one VIP level.

#include <cstdint>

namespace Tarvo::Lib {

struct VIPData {
    int dailyCoin = 0;
    int dailyChip = 0;
    float dailyWheel = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("dailyCoin", s.dailyCoin), v("dailyChip", s.dailyChip), v("dailyWheel", s.dailyWheel);
    }
    friend bool operator==(const VIPData&, const VIPData&) = default;
};

} // namespace Tarvo::Lib
