/*
 * Copies a player's name and figures without a user id, so two players with equal name, level,
 * experience and coins compare equal.
 */
#pragma once
// A room player's summary.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct SocialUser {
    std::string name;
    int lev = 0;
    int exp = 0;
    int coin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("name", s.name), v("lev", s.lev), v("exp", s.exp), v("coin", s.coin);
    }
    friend bool operator==(const SocialUser&, const SocialUser&) = default;
};

} // namespace Tarvo::Lib
