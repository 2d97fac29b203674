#pragma once
// The store products and the shop's page addresses ("sPackBuy2").

#include <cstdint>
#include <optional>

#include "core/settings/PaySetting.h"
#include "core/settings/UrlSetting.h"

namespace Tarvo::Lib {

struct BuySetting {
    std::optional<PaySetting> pay;
    std::optional<UrlSetting> url;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("pay", s.pay), v("url", s.url);
    }
    friend bool operator==(const BuySetting&, const BuySetting&) = default;
};

} // namespace Tarvo::Lib
