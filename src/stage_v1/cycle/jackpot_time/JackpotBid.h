#pragma once
// The bid window of the timed jackpot of an engine-v1 stage: the kernel's, on this engine's hub. The
// top bidder's name stays in the window; the player's own name is never taken from a reply.

#include "stage_kernel/cycle/jackpot_time/JackpotBid.h"
#include "stage_v1/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

using StageKernel::JackpotHelpPopup;

class JackpotBid : public StageKernel::JackpotBid<StageSceneData> {};

// Registers JackpotBid under the scope "v1" (part of RegisterStageV1Components).
void RegisterJackpotBid(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::JackpotBid<Tarvo::StageScene::StageSceneData>;
