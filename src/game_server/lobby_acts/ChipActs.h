#pragma once
// The chip act of the lobby table: one chip for a full daily gauge (19000), no more than the chip
// table's daily maximum in one local day.

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entry of act 19000.
void SetChipActs(LocalHandler& handler);

} // namespace Tarvo::Lib
