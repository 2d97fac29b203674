#pragma once
// The bets a stage offers, alike in both stage engines: four doubling bets from a base of the player
// level x the stage's lines x 10^room class.

#include <cstdint>
#include <optional>
#include <vector>

namespace Tarvo::StageKernel {

// The first bet of a player level, stage lines and room class; 100 without a stage.
[[nodiscard]] std::int64_t BetBase(int level, std::optional<int> lines, int roomClass);
// The four bets: the base, doubled three times.
[[nodiscard]] std::vector<float> BetTable(int level, std::optional<int> lines, int roomClass);

} // namespace Tarvo::StageKernel
