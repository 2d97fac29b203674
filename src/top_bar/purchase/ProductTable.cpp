#include "top_bar/purchase/ProductTable.h"

#include <array>

#include "core/events/ActId.h"

namespace Tarvo::Lib {

namespace {

constexpr EnumEvent kCoin = EnumEvent::EvMs_BuyCoin;
constexpr EnumEvent kBoost = EnumEvent::EvMs_BuyBoost;
constexpr EnumEvent kBox = EnumEvent::EvMs_BuyBox;
constexpr int kB = kWidthBoostCount;

// "7bn" is the one item of a one-item coin-now list and reads the last digit of the slot, the same digit
// as the third item of a three-item list.
const std::array<ProductRow, 24> kProducts{{
    {"100co", kGroupCoin, 0, -1, 1, 0, false, kActPurchase, 0, "co", kCoin},
    {"50co", kGroupCoin, 1, -1, 1, 0, false, kActPurchase, 0, "co", kCoin},
    {"20co", kGroupCoin, 2, -1, 1, 0, false, kActPurchase, 0, "co", kCoin},
    {"10co", kGroupCoin, 3, -1, 1, 0, false, kActPurchase, 0, "co", kCoin},
    {"5co", kGroupCoin, 4, -1, 1, 0, false, kActPurchase, 0, "co", kCoin},
    {"2co", kGroupCoin, 5, -1, 1, 0, false, kActPurchase, 0, "co", kCoin},
    {"100bo", kGroupBoost, 0, 1, kB, 0, true, kActPurchase, 1, "bo", kBoost},
    {"60bo", kGroupBoost, 1, 1, kB, 1, true, kActPurchase, 1, "bo", kBoost},
    {"30bo", kGroupBoost, 2, 1, kB, 2, true, kActPurchase, 1, "bo", kBoost},
    {"15bo", kGroupBoost, 3, 1, kB, 3, true, kActPurchase, 1, "bo", kBoost},
    {"6bo", kGroupBoost, 4, 1, kB, 4, true, kActPurchase, 1, "bo", kBoost},
    {"3bo", kGroupBoost, 5, 1, kB, 5, true, kActPurchase, 1, "bo", kBoost},
    {"30bn", kGroupBuyNow, 0, 3, 3, 0, false, kActPurchase, 2, "bn", std::nullopt},
    {"15bn", kGroupBuyNow, 1, 3, 3, 1, false, kActPurchase, 2, "bn", std::nullopt},
    {"20bn", kGroupBuyNow, 1, 3, 3, 1, false, kActPurchase, 2, "bn", std::nullopt},
    {"8bn", kGroupBuyNow, 2, 3, 3, 2, false, kActPurchase, 2, "bn", std::nullopt},
    {"9bn", kGroupBuyNow, 2, 3, 3, 2, false, kActPurchase, 2, "bn", std::nullopt},
    {"10bn", kGroupBuyNow, 2, 3, 3, 2, false, kActPurchase, 2, "bn", std::nullopt},
    {"7bn", kGroupBuyNow, 0, 3, 1, 0, false, kActPurchase, 2, "bn", std::nullopt},
    {"7to", kGroupTimeOffer, 0, 4, 1, 0, false, kActPurchase, 3, "to", std::nullopt},
    {"8to", kGroupTimeOffer, 0, 4, 1, 0, false, kActPurchase, 3, "to", std::nullopt},
    {"3gl", kGroupGoldLotto, 0, 6, 1, 0, true, kActBuyMiniGame, 2, "gl", std::nullopt},
    {"2gw", kGroupGoldWheel, 0, -1, 1, 0, false, kActBuyMiniGame, 1, "gw", std::nullopt},
    {"5lb", kGroupLuckyBox, 0, -1, 1, 0, false, kActBuyMiniGame, 0, "lb", kBox},
}};

} // namespace

const ProductRow* FindProduct(std::string_view id) {
    for (const ProductRow& row : kProducts) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

} // namespace Tarvo::Lib
