#pragma once
// One step of the main mission.

#include <cstdint>

namespace Tarvo::Lib {

struct StepData {
    int cnt = 0;
    int type = 0;
    int amount = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("cnt", s.cnt), v("type", s.type), v("amount", s.amount);
    }
    friend bool operator==(const StepData&, const StepData&) = default;
};

} // namespace Tarvo::Lib
