#pragma once
// One mission and its goal.

#include <cstdint>

namespace Tarvo::Lib {

struct MissionItemData {
    int mid = 0; // mission id
    int max = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("mid", s.mid), v("max", s.max);
    }
    friend bool operator==(const MissionItemData&, const MissionItemData&) = default;
};

} // namespace Tarvo::Lib
