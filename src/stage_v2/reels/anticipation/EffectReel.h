#pragma once
// The reel-stop anticipation of an engine-v2 reel group: the kernel's, over this engine's hub and
// highlights. Before each spin it writes every reel's scroll length into the hub's pReelSlotCount, and
// whenever a reel lands it lights or darkens whole-reel highlights and switches the reels still spinning
// to fast or back to normal speed through the reel group.

#include "stage_kernel/reels/anticipation/EffectReel.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/reels/anticipation/EffectReelRule.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"
#include "stage_v2/reels/highlight/Effect.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

using StageKernel::EnumReelHighlightRuleType;
using StageKernel::EnumReelHighlightType;

// What the anticipation reads of this engine.
struct AnticipationEngine {
    using Hub = StageSceneData;
    using Effect = Play::Effect;
    using ReelOption = StageScene_v2::ReelOption;
    // The extra mode lists a lit scatter reel once, as it lights it.
    static constexpr bool kExtraListsLit = false;
    static float SlotWidth(const Hub& hub);
    static float SlotHeight(const Hub& hub);
    static bool HasScatter(const Hub& hub);
    static void SetSoundType(Hub& hub, int type);
};

using EffectReel = StageKernel::EffectReel<AnticipationEngine>;

// Registers EffectReel for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::EffectReel<Tarvo::StageScene_v2::Play::AnticipationEngine>;
