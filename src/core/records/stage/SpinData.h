#pragma once
// The open settlement batch of a stage, sent with act 11000.

#include <cstdint>

namespace Tarvo::Lib {

struct SpinData {
    int uCoin = 0;          // coins bet
    std::int64_t gCoin = 0; // coins won
    std::int64_t bEarn = 0;
    int spinCnt = 0; // spins

    // After a batch is settled.
    void Reset() { uCoin = 0, gCoin = 0, bEarn = 0, spinCnt = 0; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("uCoin", s.uCoin), v("gCoin", s.gCoin), v("bEarn", s.bEarn), v("spinCnt", s.spinCnt);
    }
    friend bool operator==(const SpinData&, const SpinData&) = default;
};

} // namespace Tarvo::Lib
