#pragma once
// The reward acts of the lobby table that pay coins on a button: the rate-us reward (20210).

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entry of act 20210.
void SetRewardActs(LocalHandler& handler);

} // namespace Tarvo::Lib
