#pragma once
// A room message queued by the plots.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct SocialPacket {
    std::int64_t ti = 0;
    std::string str;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ti", s.ti), v("str", s.str);
    }
    friend bool operator==(const SocialPacket&, const SocialPacket&) = default;
};

} // namespace Tarvo::Lib
