#pragma once
// When a stage settles its open spin batch with the in-app server (act 11000).

#include <cstdint>

namespace Tarvo::Lib {

struct NetSyncSetting {
    int syncSpinCnt = 20; // spins in one settlement batch
    int syncTotalBet = 4; // batch win, in bets, that forces a settlement
    int noInputTi = 600;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("syncSpinCnt", s.syncSpinCnt), v("syncTotalBet", s.syncTotalBet), v("noInputTi", s.noInputTi);
    }
    friend bool operator==(const NetSyncSetting&, const NetSyncSetting&) = default;
};

} // namespace Tarvo::Lib
