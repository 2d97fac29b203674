#pragma once
// The reel of machines whose grid is made of separate one-cell reels: the kernel's, over this engine's
// reel, held by the respin feature as a reel.

#include "stage_kernel/parts/IRespinHold.h"
#include "stage_kernel/reels/reel/Reel_OneSlot.h"
#include "stage_v1/reels/reel/Reel.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::Reel_OneSlot<Tarvo::StageScene::Play::ReelEngine,
                                                       Tarvo::StageScene::Play::Reel>;

namespace Tarvo::StageScene::Play {

class Reel_OneSlot : public StageKernel::Reel_OneSlot<ReelEngine, Reel> {};

// Registers Reel_OneSlot as "v1:Reel_OneSlot" (part of RegisterStageV1Components).
void RegisterReel_OneSlot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
