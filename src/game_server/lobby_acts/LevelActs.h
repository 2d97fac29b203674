#pragma once
// The level-up acts of the lobby table: the VIP level-up (23700) and the player level-up as the lobby
// settles it (11200). A level is due once the experience reaches the level's need, the same test the
// live record's experience uses, so the copy and the record level up together.

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entries of acts 23700 and 11200.
void SetLevelActs(LocalHandler& handler);

} // namespace Tarvo::Lib
