#pragma once
// The boost offer on entering a stage.

#include <cstdint>

namespace Tarvo::Lib {

struct StageInItem {
    int first = 0;
    int dayCnt = 0;
    int cnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("first", s.first), v("dayCnt", s.dayCnt), v("cnt", s.cnt);
    }
    friend bool operator==(const StageInItem&, const StageInItem&) = default;
};

} // namespace Tarvo::Lib
