#pragma once
// A plot's collect symbols made known to the stage: each gets its per-reel landing lists and its list of
// cells in the hub, and joins the symbol rule's collect ids, so that from then on the reels record where
// it lands every spin. A symbol the stage already collects is left as it is. Both engines' hubs keep these
// tables under the game's names, so the hub is a template parameter.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tarvo::StageKernel {

template <class Hub>
void RegisterCollectSymbols(Hub* sd, const std::vector<int>& ids) {
    if (!sd) return;
    for (int id : ids) {
        if (sd->resultCollect.count(id)) continue;
        const auto reels = static_cast<std::size_t>(std::max(sd->reelCount, 0));
        sd->resultCollect[id] = typename Hub::Grid(reels);
        sd->resultCollectCurrent[id] = typename Hub::Grid(reels);
        sd->resultCollectSlots[id].clear();
        sd->jsonRule_Symbol.collectId.push_back(id);
    }
}

} // namespace Tarvo::StageKernel
