#pragma once
// The stage's average total bet, the base of its pools and bonus rewards: 10^room class x 2^bet level x
// lines, weighted by the normal spins made at each bet level; with no spin yet, that of the bet level in
// force.

#include <vector>

namespace Tarvo::StageKernel {

[[nodiscard]] float AvgTotalBet(int stageClassLevel, const std::vector<int>& spinCounts, int betLevel, int lineCount);

} // namespace Tarvo::StageKernel
