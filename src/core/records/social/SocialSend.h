/*
 * Pairs a text with a 64-bit tick; the same text at two different ticks makes two unequal records.
 */
#pragma once
// A timed room message.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct SocialSend {
    std::int64_t tick = 0;
    std::string str;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("tick", s.tick), v("str", s.str);
    }
    friend bool operator==(const SocialSend&, const SocialSend&) = default;
};

} // namespace Tarvo::Lib
