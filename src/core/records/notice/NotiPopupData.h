#pragma once
// A notice window from the web server, in KST yyyyMMddHHmm.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct NotiPopupData {
    std::int64_t stDayHM = 0; // start
    int ty = 0;
    std::string ment;
    std::int64_t enDayHM = 0; // end

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("stDayHM", s.stDayHM), v("ty", s.ty), v("ment", s.ment), v("enDayHM", s.enDayHM);
    }
    friend bool operator==(const NotiPopupData&, const NotiPopupData&) = default;
};

} // namespace Tarvo::Lib
