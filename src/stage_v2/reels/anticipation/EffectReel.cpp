#include "stage_v2/reels/anticipation/EffectReel.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::EffectReel<Tarvo::StageScene_v2::Play::AnticipationEngine>;

namespace Tarvo::StageScene_v2::Play {

float AnticipationEngine::SlotWidth(const Hub& hub) { return hub.optSlotWidth; }

float AnticipationEngine::SlotHeight(const Hub& hub) { return hub.optSlotHeight; }

bool AnticipationEngine::HasScatter(const Hub& hub) { return HasFlag(hub.opState, EnumStageOption::Eo_Scatter); }

void AnticipationEngine::SetSoundType(Hub& hub, int type) {
    if (hub.features.setSoundType) hub.features.setSoundType(type);
}

void RegisterEffectReel(engine::ComponentRegistry& r) {
    r.Register<EffectReel>("EffectReel",
                           [](engine::ComponentBuilder<EffectReel>& b) { StageKernel::EffectReelFields(b); });
}

} // namespace Tarvo::StageScene_v2::Play
