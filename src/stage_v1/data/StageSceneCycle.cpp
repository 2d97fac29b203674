// What the spin cycle asks of the data hub besides its pools and popups: the room class's record and the
// analytics the hub's reports send.

#include <cstddef>

#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

Lib::StageInfo* StageSceneData::ClassInfo() {
    if (!userStage || stageClassLevel < 0) return nullptr;
    const auto rc = static_cast<std::size_t>(stageClassLevel);
    // A game data document may name more room classes than the record was made with.
    if (rc >= userStage->rClass.size()) userStage->rClass.resize(rc + 1);
    auto& part = userStage->rClass[rc];
    if (!part) part.emplace();
    return &part->sInfo;
}

void StageSceneData::CheckAnalytics() { StageAnalytics(*this).CheckAnalytics(); }

void StageSceneData::SendFSUdpAnalytics() { StageAnalytics(*this).SendFSUdpAnalytics(); }

} // namespace Tarvo::StageScene
