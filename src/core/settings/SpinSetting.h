#pragma once
// Auto-spin counts offered by the spin bar.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct SpinSetting {
    std::vector<int> autoSpinNum;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("autoSpinNum", s.autoSpinNum);
    }
    // The game data wraps the counts unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.autoSpinNum);
    }
    friend bool operator==(const SpinSetting&, const SpinSetting&) = default;
};

} // namespace Tarvo::Lib
