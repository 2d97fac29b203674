/*
 * Keeps one player's identity and display values as plain data; Fields passes them all to a
 * visitor by key, so a const or mutable record shares one field list.
 */
#pragma once
// One player in a machine room.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct UsrVal {
    int uid = 0;
    int ch = 0;
    int portrait = 0;
    std::string name;
    std::string uname;
    int avatar = 0;
    std::int64_t time = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("uid", s.uid), v("ch", s.ch), v("portrait", s.portrait), v("name", s.name), v("uname", s.uname);
        v("avatar", s.avatar), v("time", s.time);
    }
    friend bool operator==(const UsrVal&, const UsrVal&) = default;
};

} // namespace Tarvo::Lib
