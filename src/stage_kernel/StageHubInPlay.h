#pragma once
// The stage in play as the floors above the stages find it, whichever engine plays it: its hub through
// the one seam both engines' hubs implement (game_server/stage_acts/IStageSceneData.h), never through one
// engine's hub.

#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::StageKernel {

// The hub of the stage in play: the first active one among the current engine's objects; null when no
// stage is open (or no engine runs).
[[nodiscard]] Lib::IStageSceneData* StageHubInPlay();

} // namespace Tarvo::StageKernel
