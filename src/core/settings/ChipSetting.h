#pragma once
// The chip currency.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct ChipSetting {
    int newUserChip = 0;
    int dailyMax = 0;
    std::vector<int> gaugeCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("newUserChip", s.newUserChip), v("dailyMax", s.dailyMax), v("gaugeCnt", s.gaugeCnt);
    }
    // The game data wraps the gauge, checked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Checked(s.gaugeCnt);
    }
    friend bool operator==(const ChipSetting&, const ChipSetting&) = default;
};

} // namespace Tarvo::Lib
