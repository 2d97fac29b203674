#pragma once
// The free mini-games of the lobby table: act 20400 starts the lotto board or draws the boost wheel,
// act 20500 settles the lotto board, the daily wheel or the boost wheel. A game's outcome is held as an
// owned item ("lo", "dw", "bw") from its start until it is settled, so each game pays exactly once.

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entries of acts 20400 and 20500.
void SetWheelActs(LocalHandler& handler);

} // namespace Tarvo::Lib
