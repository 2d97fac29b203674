#pragma once
// The popup in which the player bids chips for the prize of a timed jackpot: the kernel's, on this
// engine's hub.

#include "stage_kernel/cycle/jackpot_time/JackpotBid.h"
#include "stage_v2/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

using StageKernel::JackpotHelpPopup;

class JackpotBid : public StageKernel::JackpotBid<StageSceneData> {};

// Registers JackpotBid for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterJackpotBid(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::JackpotBid<Tarvo::StageScene_v2::StageSceneData>;
