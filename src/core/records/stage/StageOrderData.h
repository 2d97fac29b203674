#pragma once
// The lobby's order of stages (game data "stageOrder").

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct StageOrderData {
    int sNo = 0;
    std::string sName;
    int pLev = 0;
    int play = 0;
    int state = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("sName", s.sName), v("pLev", s.pLev), v("play", s.play), v("state", s.state);
    }
    friend bool operator==(const StageOrderData&, const StageOrderData&) = default;
};

} // namespace Tarvo::Lib
