#pragma once
// Periodic notice calls and the game-lock warning.

#include <cstdint>

namespace Tarvo::Lib {

struct NotiSetting {
    int notiCallTi = 60; // seconds between periodic notice calls
    int ultraRemoveTi = 70;
    int ultraOtherRemoveTi = 70;
    int popupStMin = 30; // a game lock starting within this many minutes opens the shutdown popup
    int gameLockHour = 3;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("notiCallTi", s.notiCallTi), v("ultraRemoveTi", s.ultraRemoveTi);
        v("ultraOtherRemoveTi", s.ultraOtherRemoveTi), v("popupStMin", s.popupStMin);
        v("gameLockHour", s.gameLockHour);
    }
    friend bool operator==(const NotiSetting&, const NotiSetting&) = default;
};

} // namespace Tarvo::Lib
