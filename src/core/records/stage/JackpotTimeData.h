#pragma once
// A jackpot-time window of one stage and room class.

#include <cstdint>

namespace Tarvo::Lib {

struct JackpotTimeData {
    int sNo = 0;
    int rClass = 0;
    int baseChip = 0;
    std::uint64_t jackpotCoin = 0;
    std::int64_t endTime = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("rClass", s.rClass), v("baseChip", s.baseChip), v("jackpotCoin", s.jackpotCoin);
        v("endTime", s.endTime);
    }
    friend bool operator==(const JackpotTimeData&, const JackpotTimeData&) = default;
};

} // namespace Tarvo::Lib
