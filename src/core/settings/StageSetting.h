#pragma once
// Lobby stage icons and stage unlocking.

#include <cstdint>

namespace Tarvo::Lib {

struct StageSetting {
    float iconAniTi = 3;    // seconds between lobby icon animations
    int unLockBuyCnt = 200; // chips that unlocking a stage below its unlock level costs
    int rClassCnt = 3;
    float toolTipTi = 0.2f; // seconds before a lobby tooltip shows

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("iconAniTi", s.iconAniTi), v("unLockBuyCnt", s.unLockBuyCnt), v("rClassCnt", s.rClassCnt);
        v("toolTipTi", s.toolTipTi);
    }
    // The room-class count is the device's own; the game data never sets it.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Absent(s.rClassCnt);
    }
    friend bool operator==(const StageSetting&, const StageSetting&) = default;
};

} // namespace Tarvo::Lib
