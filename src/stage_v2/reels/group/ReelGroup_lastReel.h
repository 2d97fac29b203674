#pragma once
// The reel group of stages whose rightmost reel is a different reel in normal spins and in free spins:
// the kernel's, over this engine's standard reel group.

#include "stage_kernel/reels/group/ReelGroup_lastReel.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::ReelGroup_lastReel<Tarvo::StageScene_v2::Play::ReelGroupEngine,
                                                             Tarvo::StageScene_v2::Play::ReelGroup_Std>;

namespace Tarvo::StageScene_v2::Play {

class ReelGroup_lastReel : public StageKernel::ReelGroup_lastReel<ReelGroupEngine, ReelGroup_Std> {};

// Registers ReelGroup_lastReel for scene descriptions (part of RegisterReelComponents).
void RegisterReelGroup_lastReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
