/*
 * Plain value whose Fields hands a visitor each member with its key, so one list serves const and
 * mutable records alike.
 */
#pragma once
// An advert slot.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct AdData {
    int type = 0;
    int viewCnt = 0;
    std::string name;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("type", s.type), v("viewCnt", s.viewCnt), v("name", s.name);
    }
    friend bool operator==(const AdData&, const AdData&) = default;
};

} // namespace Tarvo::Lib
