#pragma once
// The lucky box.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct LuckyBoxSetting {
    int todayMaxCnt = 0;
    std::vector<int> selCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("todayMaxCnt", s.todayMaxCnt), v("selCnt", s.selCnt);
    }
    // The game data wraps the weights unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.selCnt);
    }
    friend bool operator==(const LuckyBoxSetting&, const LuckyBoxSetting&) = default;
};

} // namespace Tarvo::Lib
