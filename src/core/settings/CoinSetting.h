#pragma once
// Coin shop entries and the new player's coins.

#include <cstdint>
#include <vector>

#include "core/settings/BuyItemUIInfo.h"

namespace Tarvo::Lib {

struct CoinSetting {
    std::vector<BuyItemUIInfo> ui;
    int newUserCoin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ui", s.ui), v("newUserCoin", s.newUserCoin);
    }
    // The game data wraps the shop entries, checked.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Checked(s.ui);
    }
    friend bool operator==(const CoinSetting&, const CoinSetting&) = default;
};

} // namespace Tarvo::Lib
