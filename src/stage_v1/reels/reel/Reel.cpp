#include "stage_v1/reels/reel/Reel.h"

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/reels/reel/ReelActions.h"
#include "stage_kernel/reels/reel/ReelSymbols.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"

template class Tarvo::StageKernel::Reel<Tarvo::StageScene::Play::ReelEngine>;

namespace Tarvo::StageScene::Play {

float ReelEngine::SlotWidth(const Hub& hub) { return hub.slotWidth; }

float ReelEngine::SlotHeight(const Hub& hub) { return hub.slotHeight; }

bool ReelEngine::FastSpin(const Hub& hub) { return hub.isFastSpin; }

int ReelEngine::FastSymbolInterval(const Hub& hub) { return hub.fastSymbolInterval; }

std::vector<std::vector<int>>& ReelEngine::ReelSecond(Hub& hub) { return hub.pReelSecond; }

void ReelEngine::SetSoundType(Hub&, int type) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(type); }

float ReelEngine::ChangeWaitTime(const Hub& hub) { return hub.changeWaitTime; }

void ReelEngine::AddRespinLockReel(Hub& hub, Reel& reel) {
    auto* locks = dynamic_cast<StageKernel::IRespinLocks*>(hub.respin.get());
    auto* held = dynamic_cast<StageKernel::IRespinReel*>(&reel);
    if (locks && held) locks->AddRespinLockSlot(engine::Ref<StageKernel::IRespinReel>(held));
}

void RegisterReel(engine::ComponentRegistry& r) {
    r.Register<Reel>("v1:Reel", [](engine::ComponentBuilder<Reel>& b) {
        b.Field("reelId", &Reel::reelId)
            .Field("circularArray", &Reel::circularArray)
            .Field("parent", &Reel::parent)
            .Field("highlights", &Reel::highlights)
            .Field("activeSlotParent", &Reel::activeSlotParent)
            .Field("mask", &Reel::mask)
            .Field("noMaskSlotActions", &Reel::noMaskSlotActions)
            .Field("slotActions", &Reel::slotActions)
            .Field("initSpeed", &Reel::initSpeed)
            .Field("fastAutoSpeed", &Reel::fastAutoSpeed)
            .Field("rebound", &Reel::rebound)
            .Field("reboundSpeed", &Reel::reboundSpeed)
            .Field("highlightType", &Reel::highlightType)
            .Field("initView", &Reel::initView);
    });
}

} // namespace Tarvo::StageScene::Play
