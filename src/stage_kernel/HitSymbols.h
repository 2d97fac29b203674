#pragma once
// The symbol roles the evaluators of both stage engines score with, under the game's names, as the
// stage's symbol rules give them: the wilds, the bonus, scatter and jackpot symbols, and each symbol's
// pay groups. A role id below 0 is no symbol.

#include <vector>

namespace Tarvo::StageKernel {

struct HitSymbols {
    std::vector<int> WildID;
    int BonusID = -1;
    int ScatterID = -1;
    std::vector<int> JackpotID;
    std::vector<std::vector<int>> CheckIdList; // per symbol id, its pay groups
};

} // namespace Tarvo::StageKernel
