#pragma once
// A prize wheel: slot positions, amounts, pick weights, first pick weights.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct WheelSetting {
    std::vector<int> coinSlotPos;
    std::vector<int> coinSlot;
    std::vector<int> selCnt;
    std::vector<int> initSelCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("coinSlotPos", s.coinSlotPos), v("coinSlot", s.coinSlot), v("selCnt", s.selCnt);
        v("initSelCnt", s.initSelCnt);
    }
    // The game data wraps every list unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.coinSlotPos), f.Unchecked(s.coinSlot), f.Unchecked(s.selCnt), f.Unchecked(s.initSelCnt);
    }
    friend bool operator==(const WheelSetting&, const WheelSetting&) = default;
};

} // namespace Tarvo::Lib
