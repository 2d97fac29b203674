// What this engine adds to a stopped spin's pay totals (the totals are the shared cycle's): the count of
// each paying symbol's wins, where a plot keeps one.

#include <cstddef>
#include <vector>

#include "stage_v1/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene::Play {

// Symbol 2 is entry 0; each winning line counts the symbol on its first position: the top cell of the
// reel its first entry names (the stage that counts lists reels in its lines).
void Engine_Std::BeforePayCheck() {
    StageSceneData* sd = sData();
    if (!sd || sd->hitSymbolCnt.empty() || sd->pResultSymbol.empty()) return;
    const auto& lines = sd->jsonRule_Line.lineNS;
    for (std::size_t i = 0; i < sd->payList.size() && i < lines.size(); ++i) {
        if (sd->payList[i] < 1) continue;
        const int reel = lines[i].Item(0);
        if (reel < 0 || static_cast<std::size_t>(reel) >= sd->pResultSymbol.size()) continue;
        const std::vector<int>& cells = sd->pResultSymbol[static_cast<std::size_t>(reel)];
        if (cells.empty()) continue;
        const int entry = cells.front() - 2;
        if (entry >= 0 && static_cast<std::size_t>(entry) < sd->hitSymbolCnt.size())
            sd->hitSymbolCnt[static_cast<std::size_t>(entry)] += 1;
    }
}

} // namespace Tarvo::StageScene::Play
