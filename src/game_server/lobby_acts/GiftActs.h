#pragma once
// The gift box acts of the lobby table: filing the gifts generated on the device (25500), listing the
// box (25600) and collecting gifts (25700), with the two generators the first-login apply steps run and
// the merge of the server's box into the live one.

#include <vector>

#include "core/records/user/User.h"

namespace Tarvo::Lib {

class GlobalData;
class LocalHandler;

// Fills the table entries of acts 25500, 25600 and 25700.
void SetGiftActs(LocalHandler& handler);

// Once a local day: the daily cycle's gifts for the live record's position into genGift.
void GenGiftDay(GlobalData& gd);
// Once a run of the login: the connection cycle's gifts into genGift.
void GenGiftConn(GlobalData& gd);
// Appends to the live gift box every gift whose number it does not hold yet.
void AddGiftChange(GlobalData& gd, const std::vector<Gift>& gengift);

} // namespace Tarvo::Lib
