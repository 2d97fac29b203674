#pragma once
// Jackpot stacking.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct JPSetting {
    float stackRate = 0;
    std::vector<int> baseCoin;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("stackRate", s.stackRate), v("baseCoin", s.baseCoin);
    }
    // The game data wraps the base coins unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.baseCoin);
    }
    friend bool operator==(const JPSetting&, const JPSetting&) = default;
};

} // namespace Tarvo::Lib
