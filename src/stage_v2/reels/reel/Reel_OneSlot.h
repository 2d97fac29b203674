#pragma once
// The reel of machines whose grid is made of separate one-cell reels: the kernel's, over this engine's
// reel, held by the respin feature as a reel.

#include "engine/object/Ref.h"
#include "stage_kernel/reels/reel/Reel_OneSlot.h"
#include "stage_v2/data/IRespin.h"
#include "stage_v2/reels/reel/Reel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

// The kernel's one-cell reel over this engine's reel; the respin feature holds it as a reel.
class Reel_OneSlot : public StageKernel::Reel_OneSlot<ReelEngine, Reel> {};

// Registers Reel_OneSlot for scene descriptions (part of RegisterReelComponents).
void RegisterReel_OneSlot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::Reel_OneSlot<Tarvo::StageScene_v2::Play::ReelEngine,
                                                       Tarvo::StageScene_v2::Play::Reel>;
