#pragma once
// The tutorial stage and its hints.

#include <cstdint>

namespace Tarvo::Lib {

struct TutorialSetting {
    int levUpActionLev = 3;     // up to this player level the spin bar runs its level-up bet step
    float startAppearTi = 1.5f; // seconds before the hint shows
    float viewWaitTi = 3;       // seconds a hint waits
    int viewSelectMax = 3;      // times the bet hint may be shown
    int viewNoSelectDay = 0;    // days the bet hint may be declined
    int stBet = 2;              // bet level on first loading the tutorial stage

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("levUpActionLev", s.levUpActionLev), v("startAppearTi", s.startAppearTi), v("viewWaitTi", s.viewWaitTi);
        v("viewSelectMax", s.viewSelectMax), v("viewNoSelectDay", s.viewNoSelectDay), v("stBet", s.stBet);
    }
    friend bool operator==(const TutorialSetting&, const TutorialSetting&) = default;
};

} // namespace Tarvo::Lib
