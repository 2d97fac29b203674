#pragma once
// Experience rates and the level curve factor.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct ExpSetting {
    std::vector<std::vector<int>> rate;
    float nextRate = 0; // factor of the player and stage level curves

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("rate", s.rate), v("nextRate", s.nextRate);
    }
    // The game data wraps the rates, checked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Checked(s.rate);
    }
    friend bool operator==(const ExpSetting&, const ExpSetting&) = default;
};

} // namespace Tarvo::Lib
