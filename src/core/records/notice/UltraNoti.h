#pragma once
// The ultra win to announce; the web handler sends it and clears it.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct UltraNoti {
    int uid = 0;
    std::string rname; // room
    std::string uname;
    int lev = 0;
    std::int64_t tbm = 0;

    // Only the amount: the names stay for the next announcement.
    void Clear() { tbm = 0; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("uid", s.uid), v("rname", s.rname), v("uname", s.uname), v("lev", s.lev), v("tbm", s.tbm);
    }
    friend bool operator==(const UltraNoti&, const UltraNoti&) = default;
};

} // namespace Tarvo::Lib
