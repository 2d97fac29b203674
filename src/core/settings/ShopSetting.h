#pragma once
// Advert limits, chip exchanges and first-purchase rules of the shop.

#include <cstdint>
#include <vector>

#include "core/settings/BuyFirstInfo.h"
#include "core/settings/ChipExchangeItem.h"

namespace Tarvo::Lib {

struct ShopSetting {
    std::vector<int> adViewCnt;
    std::vector<ChipExchangeItem> chipChange;
    std::vector<BuyFirstInfo> coinFirst;
    std::vector<BuyFirstInfo> boFirst;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("adViewCnt", s.adViewCnt), v("chipChange", s.chipChange), v("coinFirst", s.coinFirst);
        v("boFirst", s.boFirst);
    }
    // The game data wraps every list, checked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Checked(s.adViewCnt), f.Checked(s.chipChange), f.Checked(s.coinFirst), f.Checked(s.boFirst);
    }
    friend bool operator==(const ShopSetting&, const ShopSetting&) = default;
};

} // namespace Tarvo::Lib
