/*
 * Connects the kernel's reel template to this engine. The ReelEngine functions read sizes, speeds
 * and waits from the hub on each call, or pass sounds and held reels on to its features, so the
 * reel keeps no copy of these settings through them. RegisterReel binds the fields a scene may
 * set.
 */
#include "stage_v2/reels/reel/Reel.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/reels/reel/ReelActions.h"
#include "stage_kernel/reels/reel/ReelSymbols.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/cell/SlotMask.h"
#include "stage_v2/reels/highlight/Effect.h"

// Instantiated here because SlotAction, SlotMask and Effect are complete in this file, while the
// reel's header only declares them and marks the instantiation extern.
template class Tarvo::StageKernel::Reel<Tarvo::StageScene_v2::Play::ReelEngine>;

namespace Tarvo::StageScene_v2::Play {

float ReelEngine::SlotWidth(const Hub& hub) { return hub.optSlotWidth; }

float ReelEngine::SlotHeight(const Hub& hub) { return hub.optSlotHeight; }

bool ReelEngine::FastSpin(const Hub& hub) { return HasFlag(hub.opState, EnumStageOption::Eo_FastSpin); }

int ReelEngine::FastSymbolInterval(const Hub& hub) { return hub.optFastSymbolInterval; }

// Returns the hub's own grid, so anything written through the reference changes the stage's data.
std::vector<std::vector<int>>& ReelEngine::ReelSecond(Hub& hub) { return hub.ReelSecond(); }

void ReelEngine::SetSoundType(Hub& hub, int type) {
    if (hub.features.setSoundType) hub.features.setSoundType(type);
}

float ReelEngine::ChangeWaitTime(const Hub& hub) { return hub.optChangeWaitTime; }

void ReelEngine::AddRespinLockReel(Hub& hub, Reel& reel) {
    if (!hub.respin) return;
    // A reel that does not also implement IRespinReel gives null here and is not handed over.
    if (auto* held = dynamic_cast<IRespinReel*>(&reel)) hub.respin->AddRespinLockSlot(held);
}

Reel::Reel() = default;

void RegisterReel(engine::ComponentRegistry& r) {
    r.Register<Reel>("Reel", [](engine::ComponentBuilder<Reel>& b) {
        b.Field("circularArray", &Reel::circularArray)
            .Field("effectReel", &Reel::effectReel)
            .Field("parent", &Reel::parent)
            .Field("highlights", &Reel::highlights)
            .Field("activeSlotParent", &Reel::activeSlotParent)
            .Field("mask", &Reel::mask)
            .Field("noMaskSlotActions", &Reel::noMaskSlotActions)
            .Field("initView", &Reel::initView)
            .Field("reelId", &Reel::reelId)
            .Field("slotWidth", &Reel::slotWidth)
            .Field("slotHeight", &Reel::slotHeight)
            .Field("highlightType", &Reel::highlightType)
            .Field("initSpeed", &Reel::initSpeed)
            .Field("fastAutoSpeed", &Reel::fastAutoSpeed)
            .Field("rebound", &Reel::rebound)
            .Field("reboundSpeed", &Reel::reboundSpeed);
    });
}

} // namespace Tarvo::StageScene_v2::Play
