#pragma once
// Experience rates and the level curve factor.

#include <cstdint>
#include <vector>

#include "core/json/JsonFields.h"

namespace Tarvo::Lib {

struct ExpSetting {
    std::vector<std::vector<int>> rate;
    float nextRate = 0; // factor of the player and stage level curves

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("rate", s.rate), v("nextRate", s.nextRate);
    }
    friend bool operator==(const ExpSetting&, const ExpSetting&) = default;
};

} // namespace Tarvo::Lib
