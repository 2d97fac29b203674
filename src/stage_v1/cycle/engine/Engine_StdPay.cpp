// What this engine adds to a stopped spin's pay totals (the totals are the shared cycle's): the count of
// each paying symbol's wins, where a plot keeps one.

#include <cstddef>
#include <vector>

#include "stage_v1/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene::Play {

// Symbol 2 is entry 0; each winning line counts the symbol on its first reel.
void Engine_Std::BeforePayCheck() {
    StageSceneData* sd = sData();
    if (!sd || sd->hitSymbolCnt.empty() || sd->pResultSymbol.empty()) return;
    const auto& lines = sd->jsonRule_Line.lineNS;
    const std::vector<int>& firstReel = sd->pResultSymbol[0];
    for (std::size_t i = 0; i < sd->payList.size() && i < lines.size(); ++i) {
        if (sd->payList[i] < 1) continue;
        const int row = lines[i].Item(0);
        if (row < 0 || static_cast<std::size_t>(row) >= firstReel.size()) continue;
        const int entry = firstReel[static_cast<std::size_t>(row)] - 2;
        if (entry >= 0 && static_cast<std::size_t>(entry) < sd->hitSymbolCnt.size())
            sd->hitSymbolCnt[static_cast<std::size_t>(entry)] += 1;
    }
}

} // namespace Tarvo::StageScene::Play
