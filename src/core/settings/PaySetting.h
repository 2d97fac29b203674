/*
 * Groups the products into optional kinds, so an absent kind stays distinct from one present with
 * empty lists. Test a kind before dereferencing it.
 */
#pragma once
// The store products by kind.

#include <cstdint>
#include <optional>

#include "core/settings/BuyItemSetting.h"

namespace Tarvo::Lib {

struct PaySetting {
    std::optional<BuyItemSetting> coin;
    std::optional<BuyItemSetting> boCnt;
    std::optional<BuyItemSetting> goldWheel;
    std::optional<BuyItemSetting> goldLotto;
    std::optional<BuyItemSetting> timeOffer;
    std::optional<BuyItemSetting> buyNow;
    std::optional<BuyItemSetting> luckyBox;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("coin", s.coin), v("boCnt", s.boCnt), v("goldWheel", s.goldWheel), v("goldLotto", s.goldLotto);
        v("timeOffer", s.timeOffer), v("buyNow", s.buyNow), v("luckyBox", s.luckyBox);
    }
    // Two absent kinds are equal; an absent kind differs from a present one, even an empty one.
    friend bool operator==(const PaySetting&, const PaySetting&) = default;
};

} // namespace Tarvo::Lib
