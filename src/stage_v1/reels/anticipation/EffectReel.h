#pragma once
// The reel-stop anticipation of an engine-v1 reel group: the kernel's, over this engine's hub and
// highlights, in its three kinds (standard, from the second symbol reel on, and the lock-reel kind of
// one-cell grids). Before each spin it writes every reel's scroll length into the hub's pReelSlotCount;
// whenever a reel lands it lights or darkens whole-reel highlights and switches the reels still
// spinning to fast or back to normal speed through the reel group.

#include "stage_kernel/reels/anticipation/EffectReel.h"
#include "stage_kernel/reels/anticipation/EffectReelRule.h"
#include "stage_kernel/reels/anticipation/EffectReel_2Hit.h"
#include "stage_kernel/reels/anticipation/EffectReel_LockReel.h"
#include "stage_kernel/reels/anticipation/EffectReel_Std.h"
#include "stage_kernel/reels/highlight/Effect.h"
#include "stage_v1/data/JsonRule_Engine.h"
#include "stage_v1/reels/anticipation/IReelGroup.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

using StageKernel::AllHighlightRule;
using StageKernel::EnumReelHighlightRuleType;
using StageKernel::EnumReelHighlightType;
using StageKernel::IEffectReelRule;
using StageKernel::RuleCheck;
using StageKernel::ThreeHighlightRule;

// What the anticipation reads of this engine.
struct AnticipationEngine {
    using Hub = StageSceneData;
    // The highlight over a reel; the presentation's highlight component is this one.
    using Effect = StageKernel::Effect<StageSceneData>;
    using ReelOption = StageScene::ReelOption;
    // The standard kind's extra mode enters a lit scatter reel in its lit list once more.
    static constexpr bool kExtraListsLit = true;
    static float SlotWidth(const Hub& hub);
    static float SlotHeight(const Hub& hub);
    static bool HasScatter(const Hub& hub);
    static void SetSoundType(Hub& hub, int type);
};

using EffectReel = StageKernel::EffectReel<AnticipationEngine>;
using EffectReel_Std = StageKernel::EffectReel_Std<AnticipationEngine>;
using EffectReel_2Hit = StageKernel::EffectReel_2Hit<AnticipationEngine>;
using EffectReel_LockReel = StageKernel::EffectReel_LockReel<AnticipationEngine>;

// Registers "v1:EffectReel" and its three kinds (part of RegisterStageV1Components).
void RegisterEffectReels(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

// The reels' highlight, made once for this engine's hub (EffectReel.cpp).
extern template class Tarvo::StageKernel::Effect<Tarvo::StageScene::StageSceneData>;
extern template class Tarvo::StageKernel::Effect_Panel<Tarvo::StageScene::StageSceneData>;
extern template class Tarvo::StageKernel::EffectReel<Tarvo::StageScene::Play::AnticipationEngine>;
extern template class Tarvo::StageKernel::EffectReel_Std<Tarvo::StageScene::Play::AnticipationEngine>;
extern template class Tarvo::StageKernel::EffectReel_2Hit<Tarvo::StageScene::Play::AnticipationEngine>;
extern template class Tarvo::StageKernel::EffectReel_LockReel<Tarvo::StageScene::Play::AnticipationEngine>;
