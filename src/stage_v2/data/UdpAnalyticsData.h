#pragma once
// The stage's game-log counters since the last stage line: spins of each kind and the free-spin win total.
// The spin cycle counts them; the data hub's analytics senders send and clear them.

#include <cstdint>

namespace Tarvo::StageScene_v2 {

struct UdpAnalyticsData {
    int nsSpin = 0;         // paid normal spins
    int scatterSpin = 0;    // paid normal spins since the last free-spin line
    int stageSpin = 0;      // every stopped spin, respins and free spins included
    int fsSpin = 0;         // free spins of the running free-spin line
    std::int64_t fsTbm = 0; // coins won by those free spins

    friend bool operator==(const UdpAnalyticsData&, const UdpAnalyticsData&) = default;
};

} // namespace Tarvo::StageScene_v2
