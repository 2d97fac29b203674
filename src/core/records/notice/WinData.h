/*
 * Ties a win's kind, coins and name into one comparable value. type starts as Jackpot, the enum's
 * 0, so type alone can't tell a default record from a jackpot notice.
 */
#pragma once
// A win notice.

#include <cstdint>
#include <string>

#include "core/records/notice/EnumNoticeType.h"

namespace Tarvo::Lib {

struct WinData {
    std::int64_t ti = 0;
    int uid = 0;
    EnumNoticeType type = EnumNoticeType::Jackpot;
    int sNo = 0;
    std::int64_t tCoin = 0;
    std::string name;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ti", s.ti), v("uid", s.uid), v("type", s.type), v("sNo", s.sNo), v("tCoin", s.tCoin), v("name", s.name);
    }
    friend bool operator==(const WinData&, const WinData&) = default;
};

} // namespace Tarvo::Lib
