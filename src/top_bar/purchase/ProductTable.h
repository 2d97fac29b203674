#pragma once
// Every store product the game sells, and what crediting it records and asks of the in-app server. The
// stage data hubs look the bought item up by its group and its index in the group's list, so the indices
// here follow the server lists the shop is made with.

#include <optional>
#include <string_view>

#include "core/events/EnumEvent.h"

namespace Tarvo::Lib {

// The group kind codes kept in UserLocal::boItem.
inline constexpr int kGroupCoin = 99;
inline constexpr int kGroupBoost = 0;
inline constexpr int kGroupBuyNow = 1;
inline constexpr int kGroupTimeOffer = 2;
inline constexpr int kGroupGoldLotto = 3;
inline constexpr int kGroupGoldWheel = 4;
inline constexpr int kGroupLuckyBox = 5;

// A digit width that is the number of items in the boost group's buy list.
inline constexpr int kWidthBoostCount = 0;

struct ProductRow {
    std::string_view id;
    int group = 0; // kind code
    int boIdx = 0;
    int slot = -1; // first-purchase slot read, -1 none
    int width = 1; // digits of the slot, or kWidthBoostCount
    int position = 0;
    bool budget = false; // the boost budget (and in a stage the boost steps) comes from the item
    int act = 0;
    int ty = 0;
    std::string_view productType;
    std::optional<EnumEvent> mission; // raised for the next frame after the act
};

// The row of a product id; none for an id the game does not sell.
[[nodiscard]] const ProductRow* FindProduct(std::string_view id);

} // namespace Tarvo::Lib
