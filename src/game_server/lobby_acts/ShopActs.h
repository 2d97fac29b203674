#pragma once
// The small lobby acts around chips, rewarded adverts and the shop's per-player state: the gauge chip of
// a stage (19000), the renewal of first-purchase flags (23000), the boost level gap (23100), the lucky-box
// day (23200), the chip exchange (23400) and the advert reward (23600).

#include "core/records/user/User.h"
#include "core/settings/BuyItemSetting.h"

namespace Tarvo::Lib {

class GlobalData;
class LocalHandler;

// Fills the table entries of acts 19000, 23000, 23100, 23200, 23400 and 23600.
void SetShopActs(LocalHandler& handler);

// A product family's store products (0 coins, 1 boosts, 2 lucky box, 3 coin-now, 4 timed offers, 5 gold
// wheel, 6 gold lotto), or none when the game data lists none.
[[nodiscard]] const BuyItemSetting* Family(const GlobalData& gd, int family);

// The digit width of a family's first-purchase flag word: its product count, the same for every read,
// set and clear (the lucky box keeps a plain 0/1 flag).
[[nodiscard]] int FlagWidth(const GlobalData& gd, int family);

// A new lucky-box day when the day stamp is before today: the count back to 0, a fresh bag of the three
// boxes.
void RenewLuckyBoxDay(UserRef& ref);

} // namespace Tarvo::Lib
