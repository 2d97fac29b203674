#pragma once
// A big win recorded by the stage act handlers.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct BigwinInfo {
    std::int64_t ti = 0; // KST unix seconds
    int sno = 0;
    int uid = 0;
    std::string name;
    int gCoin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ti", s.ti), v("sno", s.sno), v("uid", s.uid), v("name", s.name), v("gCoin", s.gCoin);
    }
    friend bool operator==(const BigwinInfo&, const BigwinInfo&) = default;
};

} // namespace Tarvo::Lib
