#pragma once
// The reward acts of the lobby table that pay on a button: the timed collect and the daily VIP coin and
// chips (20200), and the rate-us reward (20210).

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entries of acts 20200 and 20210.
void SetRewardActs(LocalHandler& handler);

} // namespace Tarvo::Lib
