// What the spin cycle asks of the data hub besides its pools and popups: the room class's record (made
// when missing) and the analytics the hub's reports send.

#include <cstddef>

#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

Lib::UserStageClass* StageSceneData::MadeRoomClass(int rc) {
    if (!userStage || rc < 0) return nullptr;
    const auto at = static_cast<std::size_t>(rc);
    // A game data document may name more room classes than the record was made with.
    if (at >= userStage->rClass.size()) userStage->rClass.resize(at + 1);
    auto& part = userStage->rClass[at];
    if (!part) part.emplace();
    return &*part;
}

Lib::StageInfo* StageSceneData::ClassInfo() {
    Lib::UserStageClass* room = stageClassLevel < 0 ? nullptr : MadeRoomClass(stageClassLevel);
    return room ? &room->sInfo : nullptr;
}

void StageSceneData::CheckAnalytics() { StageAnalytics(*this).CheckAnalytics(); }

void StageSceneData::SendFSUdpAnalytics() { StageAnalytics(*this).SendFSUdpAnalytics(); }

} // namespace Tarvo::StageScene
