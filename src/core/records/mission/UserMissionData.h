#pragma once
// The player's progress in one mission.

#include <cstdint>

namespace Tarvo::Lib {

struct UserMissionData {
    int mId = 0;
    int step = 0;
    int cnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("mId", s.mId), v("step", s.step), v("cnt", s.cnt);
    }
    friend bool operator==(const UserMissionData&, const UserMissionData&) = default;
};

} // namespace Tarvo::Lib
