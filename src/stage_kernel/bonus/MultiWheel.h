#pragma once
// The prize wheel of a multi bonus, as both stage engines lay it out: the segment each step kind lands on
// (the coin kind on one of its eight segments) and the amounts of the coin segments.

#include <functional>
#include <vector>

namespace Tarvo::StageKernel::PickBonus {

// The segment of a step kind (0 coin, 1 ticket, 2 jackpot, 3 pick game, 4 free spins), -1 for another;
// a coin step takes the coin segment `draw(8)` picks (a number below 8).
[[nodiscard]] int MultiTargetSegment(int kind, const std::function<int(int)>& draw);

// The coin segments (amount above 0) in wheel order: the i-th gets its share of `base`, cut to its three
// leading digits. The share is shares[i], or with `positions` shares[positions[i]]; 0 past either list.
void SetWheelCoinAmounts(std::vector<int>& amounts, const std::vector<float>& shares, float base,
                         const std::vector<int>* positions = nullptr);

} // namespace Tarvo::StageKernel::PickBonus
