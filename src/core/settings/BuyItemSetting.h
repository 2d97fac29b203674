#pragma once
// The products of one kind and their first-purchase variants.

#include <cstdint>
#include <vector>

#include "core/settings/BuyItemInfo.h"

namespace Tarvo::Lib {

struct BuyItemSetting {
    std::vector<BuyItemInfo> buy;
    std::vector<BuyItemInfo> first;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("buy", s.buy), v("first", s.first);
    }
    friend bool operator==(const BuyItemSetting&, const BuyItemSetting&) = default;
};

} // namespace Tarvo::Lib
