#pragma once
// The timed sale: weekdays (0 Sunday) and hours.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct TimeOfferSetting {
    std::vector<int> stDow;
    int stHour = 0;
    int enHour = 0;
    int keepHour = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("stDow", s.stDow), v("stHour", s.stHour), v("enHour", s.enHour), v("keepHour", s.keepHour);
    }
    // The game data wraps the weekdays, checked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Checked(s.stDow);
    }
    friend bool operator==(const TimeOfferSetting&, const TimeOfferSetting&) = default;
};

} // namespace Tarvo::Lib
