#pragma once
// Bet rates per room class and bet level; the row count sizes the room-class parts of a stage record.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct BetSetting {
    std::vector<std::vector<int>> rate;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("rate", s.rate);
    }
    // The game data wraps the rates unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.rate);
    }
    friend bool operator==(const BetSetting&, const BetSetting&) = default;
};

} // namespace Tarvo::Lib
