#pragma once
// The stage's game-log counters: normal-spin, free-spin and plot runs since their last datagram.

#include <cstdint>

#include "core/json/JsonFields.h"

namespace Tarvo::StageKernel {

struct UdpAnalyticsData {
    int nsSpin = 0;
    std::int64_t nsTbm = 0;
    int stbp = 0;
    int fsSpin = 0;
    std::int64_t fsTbm = 0;
    int scatterSpin = 0;
    int boCnt = 0;
    std::int64_t boStCoin = 0;
    int stageSpin = 0;
    int minReward = 0;
    std::int64_t tbm = 0;
    int mul = 0;

    void ResetNs(std::int64_t startTbm, int bp) { nsSpin = 0, nsTbm = startTbm, stbp = bp; }
    void ResetFs() { fsSpin = 0, fsTbm = 0, scatterSpin = 0; }
    void ResetPlot() { stageSpin = 0, minReward = 0, tbm = 0, mul = 0; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("nsSpin", s.nsSpin), v("nsTbm", s.nsTbm), v("stbp", s.stbp), v("fsSpin", s.fsSpin), v("fsTbm", s.fsTbm);
        v("scatterSpin", s.scatterSpin), v("boCnt", s.boCnt), v("boStCoin", s.boStCoin), v("stageSpin", s.stageSpin);
        v("minReward", s.minReward), v("tbm", s.tbm), v("mul", s.mul);
    }
    friend bool operator==(const UdpAnalyticsData&, const UdpAnalyticsData&) = default;
};

} // namespace Tarvo::StageKernel
