#pragma once
// Store purchase crediting: act 95000 credits coins, boost spins, coin-now and timed offers at once; act
// 95200 draws a bought mini-game (lucky box, gold wheel, gold lotto) and keeps it as an owned item; act
// 95400 pays the mini-game when it ends.
//
// A purchase is credited once and whole: the store transaction ids already credited are kept in the
// preferences (kCreditedKey), written in the same save as the credited player record; a second delivery
// of one of them, or a delivery without an id, is refused; and the store transaction is finished only once
// that save is on disk. A credit that fails part-way leaves the server's copy and the live record as they
// were, and the purchase stays unfinished in the store to be handed in again. The receipt itself is
// checked by the game web server, not here.

#include <optional>
#include <string>

#include "core/settings/BuyItemInfo.h"

namespace Tarvo::Lib {

class GlobalData;
class LocalHandler;

// The preferences key of the credited store transactions, a JSON array of their ids.
inline constexpr const char* kCreditedKey = "creditedPurchases";

// Fills the table entries of acts 95000, 95200 and 95400.
void SetPurchaseActs(LocalHandler& handler);

// Before the store is asked to sell a mini-game (ty 0 lucky box, 1 gold wheel, 2 gold lotto): the reason
// the server would refuse to credit it (the day's boxes used up, the game already owned), or none.
[[nodiscard]] std::optional<std::string> CheckBeforeSale(LocalHandler& handler, int ty);

// The terms a purchase of act 95000 gets: the first-purchase terms until the live record's flag for the
// product is set; none for a code the family does not list.
[[nodiscard]] std::optional<BuyItemInfo> GetSBuyResult(const GlobalData& gd, int actid, int ty,
                                                       const std::string& code);

// The boost-point table: one entry per level of boost.totalLevExt, falling from (n - 1) x the player's
// level gap to 0; a table of another length is made anew.
void GenBoPointTable(GlobalData& gd);

// Whether a store transaction has been credited already.
[[nodiscard]] bool IsCredited(const std::string& transactionId);

} // namespace Tarvo::Lib
