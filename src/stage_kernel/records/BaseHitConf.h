#pragma once
// The forced-hit settings of the stage info document: one configuration per lookup index and, by player
// level band, the steps of forced-hit counts.

#include <vector>

#include "core/json/JsonFields.h"

namespace Tarvo::StageKernel {

struct BaseHitConf {
    int cnt = 0; // forced-hit count
    int op = 0;  // 0 none, 1 fixed cnt, 2 and above: counts by player level from the banded steps
    float tbmFill = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("cnt", s.cnt), v("op", s.op), v("tbmFill", s.tbmFill);
    }
    friend bool operator==(const BaseHitConf&, const BaseHitConf&) = default;
};

struct BaseHitEx {
    int forceBaseCnt = 0;
    int nextCnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("forceBaseCnt", s.forceBaseCnt), v("nextCnt", s.nextCnt);
    }
    friend bool operator==(const BaseHitEx&, const BaseHitEx&) = default;
};

// The stage-wide user state kept with the hub; spinCnt is the hub's spins per bet level.
struct StageUserState {
    int fsForceCnt = 0;
    int state = 0;
    std::vector<int> spinCnt = std::vector<int>(4, 0);

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("fsForceCnt", s.fsForceCnt), v("state", s.state), v("spinCnt", s.spinCnt);
    }
    friend bool operator==(const StageUserState&, const StageUserState&) = default;
};

} // namespace Tarvo::StageKernel
