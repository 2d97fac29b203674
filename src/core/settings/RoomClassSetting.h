#pragma once
// Player level that opens each room class; its length is the number of room classes.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct RoomClassSetting {
    std::vector<int> openLev;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("openLev", s.openLev);
    }
    // The game data wraps the levels unchecked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.openLev);
    }
    friend bool operator==(const RoomClassSetting&, const RoomClassSetting&) = default;
};

} // namespace Tarvo::Lib
